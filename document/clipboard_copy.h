// Copying a view's selection to the clipboard.
#pragma once

#include "platform/core/ui.h"

namespace znl {

class Selection;
class TEXT_FILE;

inline constexpr const char* kClipboardFailedText = "Failed to open the clipboard.";

/// Puts the selected text of `file` on the clipboard: from the start's character to the end's
/// character inclusive, each line that the selection leaves through its end followed by "\n".
/// Nothing selected is success with nothing done. A clipboard that cannot be had or memory that
/// runs out shows its error box (owned by `owner`) and fails; the clipboard is then unchanged.
bool copySelection(TEXT_FILE& file, const Selection& selection, WindowHandle owner);

} // namespace znl
