// Filter lists built with '|' separators that then become NULs, as the common dialogs take them.
#include "platform/core/file_types.h"

#include "platform/core/message_boxes.h"

#include <algorithm>
#include <cstring>

namespace znl {

namespace {
std::string sharedList;

const char* publish(std::string text) {
    std::replace(text.begin(), text.end(), '|', '\0');
    sharedList = std::move(text);
    sharedList.push_back('\0');
    return sharedList.c_str();
}
} // namespace

const char* sourceFilterList(const char* rememberedPattern) {
    // A remembered pattern is at most 8 characters ("*.cpp"); a longer one is a damaged setting.
    const std::string pattern = std::string(rememberedPattern ? rememberedPattern : "").substr(0, 8);
    return publish(format("(%s)|%s|%s|%s|%s|%s|%s|%s|%s|%s|", pattern.c_str(), pattern.c_str(),
                          "C/C++ Source Files", "*.cpp;*.c", "C/C++ Header Files", "*.hpp;*.h",
                          "Text Files (*.txt)", "*.txt", "All Files (*.*)", "*.*"));
}

const char* headerFilterList() { return publish(format("%s|%s|", "C/C++ Header Files", "*.hpp;*.h")); }

const char* profileFilterList() {
    return publish(format("%s|%s|%s|%s|", "Zanola Ini Files (*.znl)", "*.znl", "Windows Ini Files (*.ini)",
                          "*.ini"));
}

std::vector<std::pair<std::string, std::string>> filterPairs(const char* list) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (list && *list) {
        std::string description = list;
        list += description.size() + 1;
        std::string pattern = list;
        list += pattern.size() + 1;
        pairs.emplace_back(std::move(description), std::move(pattern));
    }
    return pairs;
}

} // namespace znl
