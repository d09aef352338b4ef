// Printing one document as its view shows it: the print command's questions, then the page loop.
#pragma once

#include "platform/core/ui.h"
#include "settings/profile.h"

namespace znl {

class PrintDevice;
class PrintProgress;
class VIEWED_DOCUMENT;

/// How the printed view shows the document.
struct PrintedView {
    bool showLineNumbers = true;
    bool showNestings = true;
};

/// Prints `document` on `device` with the page set-up, colours and font of `profile`, reporting
/// to `progress` (may be null). Every refusal or failure is told in a box owned by `owner`. True
/// when the job ended well.
bool printDocument(VIEWED_DOCUMENT& document, const PrintedView& shown, PrintDevice& device,
                   PrintProgress* progress, const Profile& profile = znl::profile(), WindowHandle owner = nullptr);

} // namespace znl
