// A user interface for harnesses: every question gets the same answer, nothing is shown, and it
// stays installed for the life of the process.
#pragma once

#include "platform/core/ui.h"

namespace znl::fuzz {

class AnsweringUi : public Ui {
public:
    AnsweringUi() { installUi(this); }
    ~AnsweringUi() override { installUi(nullptr); }
    AnsweringUi(const AnsweringUi&) = delete;
    AnsweringUi& operator=(const AnsweringUi&) = delete;

    BoxAnswer messageBox(const MessageBoxRequest& request) override {
        ++boxes;
        switch (request.buttons) {
        case BoxButtons::Ok: return BoxAnswer::Ok;
        case BoxButtons::OkCancel: return answerYes ? BoxAnswer::Ok : BoxAnswer::Cancel;
        case BoxButtons::YesNo:
        case BoxButtons::YesNoCancel: break;
        }
        return answerYes ? BoxAnswer::Yes : BoxAnswer::No;
    }
    void beep() override {}
    void setWaitCursor(bool) override {}
    void setBackgroundCursor(bool) override {}
    bool keyPressed(int) override { return false; }
    void yield() override {}

    /// The answer to yes/no questions (OK or Cancel where those are the buttons).
    bool answerYes = true;
    unsigned long boxes = 0;
};

} // namespace znl::fuzz
