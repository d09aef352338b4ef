// Opening libZNLDEFUI.so by its absolute path beside this library and binding its one entry.
#include "predefines/dialogs_loader.h"

#include "platform/core/message_boxes.h"
#include "platform/core/runtime_library.h"
#include "predefines/dialogs_library.h"

#include <string>

namespace znl::predefines {

namespace {

constexpr const char* kLoadFailed = "Failed to load %s!";

/// The dialogs library's file in the directory this library was loaded from, or its bare name
/// when that directory is unknown (the name is then only shown, never opened). The address is
/// of a function of this file: a hidden one, so that it lies in this very copy of the library.
std::string dialogsLibraryPath() {
    const std::string path = libraryFileBeside(reinterpret_cast<const void*>(&dialogsLibraryPath), kDialogsLibraryFile);
    return path.empty() ? std::string(kDialogsLibraryFile) : path;
}

/// The bound entry, or null after an error box saying why there is none. The library is never
/// closed once bound: Qt's libraries are not made to be unloaded from a running application.
ShowSystemDialogEntry openEntry(void* parent) {
    const std::string path = dialogsLibraryPath();
    if (path[0] != '/') {
        showError(format(kLoadFailed, path.c_str()), parent);
        return nullptr;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The loader's reason names what is missing: the file itself or one of Qt's libraries.
        const char* reason = dlerror();
        showError(format(kLoadFailed, path.c_str()) + "\n" + (reason ? reason : ""), parent);
        return nullptr;
    }
    if (void* entry = dlsym(handle, kShowSystemDialogEntry))
        return reinterpret_cast<ShowSystemDialogEntry>(entry);
    dlclose(handle);
    showError(format(kFunctionLoadFailed, kShowSystemDialogEntry), parent);
    return nullptr;
}

} // namespace

void showSystemDialogFromLibrary(const char* profile, void* parent) {
    static ShowSystemDialogEntry showSystemDialog = nullptr;
    if (!showSystemDialog)
        showSystemDialog = openEntry(parent);
    if (showSystemDialog)
        showSystemDialog(profile, parent);
}

} // namespace znl::predefines
