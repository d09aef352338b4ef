// What the `-std=` of a compiler command changes in how gcc reads lines and directives.
#pragma once

#include <string_view>

namespace znl {

struct LanguageStandard {
    /// `??=` and its kin stand for `#` and the others (the ISO modes before C++17).
    bool trigraphs = false;
    /// `//` starts a comment (every mode but ISO C90).
    bool lineComments = true;
    /// `#elifdef` and `#elifndef` are directives (the GNU modes, C2X and C++23).
    bool elifDefined = true;

    /// gcc's reading under `-std=standard` (empty: gcc's default, gnu17 or gnu++17).
    static LanguageStandard of(std::string_view standard);
};

} // namespace znl
