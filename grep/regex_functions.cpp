// Binding libZNLRE by name: dlopen of its file, dlsym of each function, then the version check.
#include "grep/regex_functions.h"

#include "platform/core/message_boxes.h"

#include <dlfcn.h>

#include <type_traits>

namespace znl::grep {

namespace {

/// Looks the functions up in their fixed order; the name of the first that the library does not
/// export, or null when it has them all.
const char* bindAll(void* handle, RegexFunctions& f) {
    const char* missing = nullptr;
    auto bind = [&](const char* name, auto& target) {
        if (missing)
            return;
        void* symbol = dlsym(handle, name);
        if (!symbol)
            missing = name;
        target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(symbol);
    };
    bind("REGetVersion", f.getVersion);
    bind("RECheckCompatibility", f.checkCompatibility);
    bind("REAbout", f.about);
    bind("RECreate", f.create);
    bind("REParsed", f.parsed);
    bind("REDelete", f.destroy);
    bind("REGetError", f.getError);
    bind("REGetErrorMessage", f.getErrorMessage);
    bind("RESetCaseSensitive", f.setCaseSensitive);
    bind("REMatchLine", f.matchLine);
    bind("RESearchLine", f.searchLine);
    bind("RESearchLineBackward", f.searchLineBackward);
    bind("RECreateReplaceString", f.createReplaceString);
    bind("REDeleteReplaceString", f.deleteReplaceString);
    return missing;
}

} // namespace

const char* RegexLibrary::load(const std::string& path) {
    unload();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        return kRegexLoadFailed;
    // A text of the library itself would go with it when it is unloaded, so the message is a copy.
    // The record size is not checked: the engine only ever holds expressions as handles.
    if (const char* missing = bindAll(handle_, functions_))
        message_ = format(kFunctionLoadFailed, missing);
    else if (const char* refusal = functions_.checkCompatibility(regex::kLibraryVersion, 0))
        message_ = refusal;
    else
        return nullptr;
    unload();
    return message_.c_str();
}

void RegexLibrary::unload() {
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
    functions_ = RegexFunctions{};
}

} // namespace znl::grep
