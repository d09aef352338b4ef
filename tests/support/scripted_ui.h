// A `Ui` for tests: records every box and answers from a queue; a box without a queued answer
// fails the running test.
#pragma once

#include "platform/core/ui.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace znl::testing {

class ScriptedUi : public Ui {
public:
    /// Installs itself for its lifetime.
    ScriptedUi();
    ~ScriptedUi() override;

    /// Queues the answer for the next box. Boxes with only an OK button need no answer.
    ScriptedUi& answer(BoxAnswer next);
    ScriptedUi& answerYes() { return answer(BoxAnswer::Yes); }
    ScriptedUi& answerNo() { return answer(BoxAnswer::No); }
    ScriptedUi& answerCancel() { return answer(BoxAnswer::Cancel); }
    /// Queues a key press for the pending-key test.
    void pressKey(int key) { keys_.push_back(key); }

    BoxAnswer messageBox(const MessageBoxRequest& request) override;
    void beep() override { ++beeps; }
    void setWaitCursor(bool shown) override { waitDepth += shown ? 1 : -1; }
    void setBackgroundCursor(bool shown) override { backgroundDepth += shown ? 1 : -1; }
    bool keyPressed(int key) override;
    void yield() override {
        ++yields;
        if (onYield)
            onYield();
    }

    /// "caption: text" of every box shown, in order.
    std::vector<std::string> shownTexts() const;
    /// The boxes shown so far; clears the record.
    std::vector<MessageBoxRequest> takeBoxes();

    std::vector<MessageBoxRequest> boxes;
    int beeps = 0;
    int waitDepth = 0;
    int backgroundDepth = 0;
    int yields = 0;
    /// Called at every yield (a background run gives one before each logical line).
    std::function<void()> onYield;

private:
    std::deque<BoxAnswer> answers_;
    std::deque<int> keys_;
    Ui* previous_;
};

} // namespace znl::testing
