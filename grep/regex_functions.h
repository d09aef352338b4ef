// The flat functions of libZNLRE that the grep engine uses, bound by name from the library file.
#pragma once

#include "grep/library.h"
#include "platform/core/runtime_library.h"
#include "regex/library.h"

#include <string>

namespace znl::grep {

inline constexpr const char* kRegexLoadFailed = "Failed to load ZNLRE.dll!";

/// The 14 functions in the order they are looked up, then the wide searches, which take lines of
/// any length, and the search of a block of lines. The engine never links libZNLRE: the pointers come from `bind`, so tests can hand
/// the walk a library of their own choosing.
struct RegexFunctions {
    decltype(&::REGetVersion) getVersion = nullptr;
    decltype(&::RECheckCompatibility) checkCompatibility = nullptr;
    decltype(&::REAbout) about = nullptr;
    decltype(&::RECreate) create = nullptr;
    decltype(&::REParsed) parsed = nullptr;
    decltype(&::REDelete) destroy = nullptr;
    decltype(&::REGetError) getError = nullptr;
    decltype(&::REGetErrorMessage) getErrorMessage = nullptr;
    decltype(&::RESetCaseSensitive) setCaseSensitive = nullptr;
    decltype(&::REMatchLine) matchLine = nullptr;
    decltype(&::RESearchLine) searchLine = nullptr;
    decltype(&::RESearchLineBackward) searchLineBackward = nullptr;
    decltype(&::RECreateReplaceString) createReplaceString = nullptr;
    decltype(&::REDeleteReplaceString) deleteReplaceString = nullptr;
    decltype(&::REMatchLineWide) matchLineWide = nullptr;
    decltype(&::RESearchLineWide) searchLineWide = nullptr;
    decltype(&::RESearchLineBackwardWide) searchLineBackwardWide = nullptr;
    decltype(&::REFindLineWide) findLineWide = nullptr;
};

/// One loaded copy of libZNLRE and its functions.
class RegexLibrary {
public:
    RegexLibrary() = default;
    ~RegexLibrary() { unload(); }
    RegexLibrary(const RegexLibrary&) = delete;
    RegexLibrary& operator=(const RegexLibrary&) = delete;

    /// Opens the library file at `path`, binds the functions and checks the version. Null on
    /// success, else the message to show; a failed load leaves nothing loaded.
    const char* load(const std::string& path);
    void unload();
    bool loaded() const { return library_.isOpen(); }
    const RegexFunctions& functions() const { return functions_; }

private:
    RuntimeLibrary library_;
    RegexFunctions functions_;
};

} // namespace znl::grep
