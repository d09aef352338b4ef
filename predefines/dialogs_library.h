// libZNLDEFUI.so: the four dialogs and all the Qt they need, kept out of libZNLDEF so that a
// client that never opens a dialog (znlpp, the preprocessing run) never loads Qt. libZNLDEF opens
// it from its own directory on the first ZNLSETSYSTEMDATA; this is its one exported entry.
#pragma once

namespace znl::predefines {
inline constexpr const char* kDialogsLibraryFile = "libZNLDEFUI.so";
inline constexpr const char* kShowSystemDialogEntry = "ZNLDEFShowSystemDialog";
using ShowSystemDialogEntry = void (*)(const char* profile, void* parent);
} // namespace znl::predefines

extern "C" {

/// The Compiler System dialog for `profile` over `parent` (a `QWidget*` or null), as
/// ZNLSETSYSTEMDATA shows it; nothing is shown when the process runs no Qt application.
__attribute__((visibility("default"))) void ZNLDEFShowSystemDialog(const char* profile, void* parent);

} // extern "C"
