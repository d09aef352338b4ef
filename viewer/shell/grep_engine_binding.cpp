// Loading libZNLREG by its absolute path, binding its functions in their fixed order, unloading.
#include "viewer/shell/grep_engine_binding.h"

#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"

#include <dlfcn.h>
#include <unistd.h>

#include <type_traits>

namespace znl {

std::string GrepEngineBinding::defaultLibraryPath() {
    char program[kMaxPath];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return {};
    const std::string directory(directoryPart(std::string_view(program, static_cast<std::size_t>(length))));
    return fullPath(joinPath(directory, "../lib/libZNLREG.so")).value_or(std::string());
}

const char* GrepEngineBinding::load() { return load(defaultLibraryPath()); }

const char* GrepEngineBinding::bindFunctions() {
    const char* missing = nullptr;
    auto bind = [&](const char* name, auto& target) {
        if (missing)
            return;
        void* symbol = dlsym(handle_, name);
        if (!symbol)
            missing = name;
        target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(symbol);
    };
    bind("REGGetVersion", f_.getVersion);
    bind("REGCheckCompatibility", f_.checkCompatibility);
    bind("REGCreateSession", f_.createSession);
    bind("REGDeleteSession", f_.deleteSession);
    bind("REGDoModal", f_.doModal);
    bind("REGCreateModeless", f_.createModeless);
    bind("REGGetUserData", f_.getUserData);
    bind("REGSetUserData", f_.setUserData);
    bind("REGWriteSettings", f_.writeSettings);
    bind("REGReadSettings", f_.readSettings);
    bind("REGReadCommandLine", f_.readCommandLine);
    bind("REGSetDirectory", f_.setDirectory);
    bind("REGSetFilters", f_.setFilters);
    bind("REGSetPattern", f_.setPattern);
    bind("REGSetNotifyCallBack", f_.setNotifyCallBack);
    bind("REGIsWorking", f_.isWorking);
    bind("REGTimeSlice", f_.timeSlice);
    return missing;
}

const char* GrepEngineBinding::load(const std::string& path) {
    unload();
    // Only ever an absolute path: a library is never searched for in the current directory.
    handle_ = path.empty() || path[0] != '/' ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        return grep::kEngineLoadFailed;
    // A text of the library itself would go with it when it is unloaded, so the message is a copy.
    if (const char* missing = bindFunctions())
        message_ = format(grep::kFunctionLoadFailed, missing);
    else if (const char* refusal = f_.checkCompatibility(grep::kLibraryVersion))
        message_ = refusal;
    else
        return nullptr;
    unload();
    return message_.c_str();
}

void GrepEngineBinding::unload() {
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
    f_ = Functions{};
}

} // namespace znl
