// Loading libZNLREG by its absolute path, binding its functions in their fixed order, unloading.
#include "viewer/shell/grep_engine_binding.h"

#include "platform/core/paths.h"

namespace znl {

// Finds, opens and closes the grep engine library and keeps its function pointers in f_. load
// binds the functions by name and then asks the library itself whether its version fits. The calls
// in the class go straight through f_, so they need a successful load first.
std::string GrepEngineBinding::defaultLibraryPath() {
    const std::string directory = programDirectory();
    if (directory.empty())
        return {};
    return fullPath(joinPath(directory, "../lib/libZNLREG.so")).value_or(std::string());
}

const char* GrepEngineBinding::load() { return load(defaultLibraryPath()); }

void GrepEngineBinding::bindFunctions(SymbolBinder& binder) {
    binder.bind("REGGetVersion", f_.getVersion)
        .bind("REGCheckCompatibility", f_.checkCompatibility)
        .bind("REGCreateSession", f_.createSession)
        .bind("REGDeleteSession", f_.deleteSession)
        .bind("REGDoModal", f_.doModal)
        .bind("REGCreateModeless", f_.createModeless)
        .bind("REGGetUserData", f_.getUserData)
        .bind("REGSetUserData", f_.setUserData)
        .bind("REGWriteSettings", f_.writeSettings)
        .bind("REGReadSettings", f_.readSettings)
        .bind("REGReadCommandLine", f_.readCommandLine)
        .bind("REGSetDirectory", f_.setDirectory)
        .bind("REGSetFilters", f_.setFilters)
        .bind("REGSetPattern", f_.setPattern)
        .bind("REGSetNotifyCallBack", f_.setNotifyCallBack)
        .bind("REGIsWorking", f_.isWorking)
        .bind("REGTimeSlice", f_.timeSlice);
}

const char* GrepEngineBinding::load(const std::string& path) {
    // The version check calls through f_, so it depends on bindFunctions having filled the table.
    const char* message = library_.open(
        path, grep::kEngineLoadFailed, [this](SymbolBinder& binder) { bindFunctions(binder); },
        [this] { return f_.checkCompatibility(grep::kLibraryVersion); });
    // A refused library may have been bound already; clearing the table leaves no pointers into
    // it.
    if (message)
        f_ = Functions{};
    return message;
}

// Also run by the destructor. The pointers are cleared because they mean nothing once the library
// is closed.
void GrepEngineBinding::unload() {
    library_.close();
    f_ = Functions{};
}

} // namespace znl
