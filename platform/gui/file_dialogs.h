// The Open, Save and Select Directory dialogs, with the system's file-type lists.
#pragma once

#include "platform/core/ui.h"
#include "platform/gui/export.h"

#include <cstddef>
#include <string>

namespace znl {

/// Object names of the dialogs, by which tests find the one that is open.
inline constexpr const char* kOpenDialogName = "Zanola::OpenDialog";
inline constexpr const char* kSaveDialogName = "Zanola::SaveDialog";
inline constexpr const char* kDirectoryDialogName = "Zanola::SelectDirectory";
inline constexpr const char* kDirectoryDialogTitle = "Select Directory";
/// The error shown when the chosen path does not fit the caller's buffer (limit − 1 characters).
inline constexpr const char* kPathTooLongText = "The path is too long (at most %zu characters):\n%s";

// `path` and `directory` are in/out: a non-empty path starts the dialog in its directory with its
// file name filled in; on confirm they hold the chosen full path. `limit` is the size of the
// caller's buffer counting the terminating NUL, like `kMaxPath`: a chosen path of `limit`
// characters or more is refused with an error box and the call answers false, leaving the text
// as it was. `filterList` is one of the lists of platform/core/file_types.h; its first pair is
// selected. `owner` is a `QWidget*` or null for the active window. False when cancelled.

/// `title` replaces Qt's own caption when given.
ZNL_GUI_API bool askOpenFile(WindowHandle owner, std::string& path, std::size_t limit, const char* filterList,
                             bool mustExist, const char* title = nullptr);
/// Never asks about overwriting an existing file: the callers do.
ZNL_GUI_API bool askSaveFile(WindowHandle owner, std::string& path, std::size_t limit, const char* filterList);
/// Shows directories only; confirming with no name typed chooses the directory shown.
ZNL_GUI_API bool askDirectory(WindowHandle owner, std::string& directory, std::size_t limit);

} // namespace znl
