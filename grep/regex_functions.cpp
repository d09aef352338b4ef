// Binding libZNLRE by name: dlopen of its file, dlsym of each function, then the version check.
#include "grep/regex_functions.h"

namespace znl::grep {

const char* RegexLibrary::load(const std::string& path) {
    RegexFunctions& f = functions_;
    const char* message = library_.open(
        path, kRegexLoadFailed,
        [&f](SymbolBinder& binder) {
            binder.bind("REGetVersion", f.getVersion)
                .bind("RECheckCompatibility", f.checkCompatibility)
                .bind("REAbout", f.about)
                .bind("RECreate", f.create)
                .bind("REParsed", f.parsed)
                .bind("REDelete", f.destroy)
                .bind("REGetError", f.getError)
                .bind("REGetErrorMessage", f.getErrorMessage)
                .bind("RESetCaseSensitive", f.setCaseSensitive)
                .bind("REMatchLine", f.matchLine)
                .bind("RESearchLine", f.searchLine)
                .bind("RESearchLineBackward", f.searchLineBackward)
                .bind("RECreateReplaceString", f.createReplaceString)
                .bind("REDeleteReplaceString", f.deleteReplaceString)
                .bind("REMatchLineWide", f.matchLineWide)
                .bind("RESearchLineWide", f.searchLineWide)
                .bind("RESearchLineBackwardWide", f.searchLineBackwardWide)
                .bind("REFindLineWide", f.findLineWide);
        },
        // The record size is not checked: the engine only ever holds expressions as handles.
        [&f] { return f.checkCompatibility(regex::kLibraryVersion, 0); });
    if (message)
        functions_ = RegexFunctions{};
    return message;
}

void RegexLibrary::unload() {
    library_.close();
    functions_ = RegexFunctions{};
}

} // namespace znl::grep
