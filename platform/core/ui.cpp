// The process-wide `Ui` slot and the console implementation that fills it by default.
#include "platform/core/console_ui.h"

namespace znl {

// Keeps one process-wide pointer that is consulted on every request for the interface; while it is
// null, a console object built on first use answers. Installing hands back the former pointer,
// null included, so passing that value back later restores the earlier state.
Ui::~Ui() = default;

namespace {
Ui* installed = nullptr;

Ui& consoleDefault() {
    static ConsoleUi console;
    return console;
}
} // namespace

Ui& ui() { return installed ? *installed : consoleDefault(); }

Ui* installUi(Ui* replacement) {
    Ui* previous = installed;
    installed = replacement;
    return previous;
}

ConsoleUi::ConsoleUi(std::FILE* out, Answerer answerer) : out_(out), answerer_(std::move(answerer)) {}

BoxAnswer ConsoleUi::defaultAnswer(const MessageBoxRequest& request) {
    switch (request.buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    case BoxButtons::YesNo: return BoxAnswer::No;
    case BoxButtons::OkCancel:
    case BoxButtons::YesNoCancel: return BoxAnswer::Cancel;
    }
    return BoxAnswer::Cancel;
}

BoxAnswer ConsoleUi::messageBox(const MessageBoxRequest& request) {
    // Without a stream the text is dropped, but the request still gets its answer.
    if (out_) {
        std::fprintf(out_, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        std::fflush(out_);
    }
    return answerer_ ? answerer_(request) : defaultAnswer(request);
}

} // namespace znl
