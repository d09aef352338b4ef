// The process-wide clipboard slot; empty until a program installs its clipboard.
#include "platform/core/clipboard.h"

namespace znl {

Clipboard::~Clipboard() = default;

namespace {
Clipboard* installed = nullptr;
} // namespace

bool setClipboardText(std::string_view text) { return installed && installed->setText(text); }

Clipboard* installClipboard(Clipboard* replacement) {
    Clipboard* previous = installed;
    installed = replacement;
    return previous;
}

} // namespace znl
