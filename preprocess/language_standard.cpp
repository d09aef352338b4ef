// gcc's reading of each `-std=`, as gcc 12 documents and does it.
#include "preprocess/language_standard.h"

#include <array>

namespace znl {

LanguageStandard LanguageStandard::of(std::string_view standard) {
    LanguageStandard result;
    // The GNU modes read everything gcc knows, and no trigraphs.
    if (standard.empty() || standard.starts_with("gnu"))
        return result;
    const bool cplusplus = standard.starts_with("c++");
    result.trigraphs = !cplusplus || standard == "c++98" || standard == "c++03" || standard == "c++11" ||
                       standard == "c++0x" || standard == "c++14" || standard == "c++1y";
    static constexpr std::array<std::string_view, 4> kC90 = {"c89", "c90", "iso9899:1990", "iso9899:199409"};
    for (const std::string_view c90 : kC90)
        result.lineComments = result.lineComments && standard != c90;
    result.elifDefined = standard == "c2x" || standard == "c23" || standard == "iso9899:2023" ||
                         standard == "c++2b" || standard == "c++23" || standard == "c++2c" || standard == "c++26";
    return result;
}

} // namespace znl
