// Message box kinds on top of the installed `Ui`.
#include "platform/core/message_boxes.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace znl {

namespace {
// The one way from this file to the installed `Ui`; the box functions differ only in caption,
// icon, buttons and text.
BoxAnswer show(const char* caption, const std::string& text, BoxIcon icon, BoxButtons buttons,
               WindowHandle owner) {
    return ui().messageBox(MessageBoxRequest{caption, text, icon, buttons, owner});
}

// Counts every request, shown or not, so that a run of failures cannot flood the screen.
std::uint16_t unstableRequests = 0;
} // namespace

void showError(const std::string& text, WindowHandle owner) {
    show(kErrorCaption, text, BoxIcon::Stop, BoxButtons::Ok, owner);
}

void showNote(const std::string& text, WindowHandle owner) {
    show(kNoteCaption, text, BoxIcon::Exclamation, BoxButtons::Ok, owner);
}

bool askYesNo(const std::string& text, WindowHandle owner) {
    // Any answer other than Yes counts as false.
    return show(kQuestionCaption, text, BoxIcon::Question, BoxButtons::YesNo, owner) == BoxAnswer::Yes;
}

BoxAnswer askYesNoCancel(const std::string& text, WindowHandle owner) {
    return show(kQuestionCaption, text, BoxIcon::Question, BoxButtons::YesNoCancel, owner);
}

void showOutOfMemory(WindowHandle owner) { showError(kOutOfMemoryText, owner); }

void warnUnstable() {
    if (unstableRequests++ < 3)
        show(kWarningCaption, kUnstableText, BoxIcon::Stop, BoxButtons::Ok, nullptr);
}

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list copy;
    va_copy(copy, args);
    // A measuring pass: it writes nothing and returns the length without the terminator, or a
    // negative value on error, which ends as an empty string. It consumes its argument list, so it
    // runs on a copy and leaves `args` for the writing pass.
    const int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string out(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The extra byte is the string's own terminator: "%d" with 42 measures 2, and the 3 bytes
    // allowed here hold both digits and the NUL.
    if (length > 0)
        std::vsnprintf(out.data(), out.size() + 1, pattern, args);
    va_end(args);
    return out;
}

} // namespace znl
