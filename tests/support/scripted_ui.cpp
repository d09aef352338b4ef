// Scripted message boxes for tests.
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace znl::testing {

ScriptedUi::ScriptedUi() : previous_(installUi(this)) {}

ScriptedUi::~ScriptedUi() {
    // Puts back whatever was installed before, so nested instances must end in reverse order of
    // their creation.
    installUi(previous_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " queued answers were never asked for";
}

ScriptedUi& ScriptedUi::answer(BoxAnswer next) {
    answers_.push_back(next);
    return *this;
}

BoxAnswer ScriptedUi::messageBox(const MessageBoxRequest& request) {
    boxes.push_back(request);
    // An OK box uses up a queued answer only if that is Ok itself. With Yes queued, an OK box
    // followed by a YesNo box gets Ok, and Yes is left for the question.
    if (request.buttons == BoxButtons::Ok && (answers_.empty() || answers_.front() != BoxAnswer::Ok))
        return BoxAnswer::Ok;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected box \"" << request.caption << ": " << request.text << "\"";
        // The declining answer that fits the buttons lets the code under test run on after the
        // failure.
        return request.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Cancel;
    }
    const BoxAnswer next = answers_.front();
    answers_.pop_front();
    return next;
}

// Finds the key anywhere in the queue and reports each press once: with 5 and 7 queued, asking for
// 7 gives true, then false, and 5 stays.
bool ScriptedUi::keyPressed(int key) {
    for (auto it = keys_.begin(); it != keys_.end(); ++it)
        if (*it == key) {
            keys_.erase(it);
            return true;
        }
    return false;
}

std::vector<std::string> ScriptedUi::shownTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes)
        texts.push_back(box.caption + ": " + box.text);
    return texts;
}

std::vector<MessageBoxRequest> ScriptedUi::takeBoxes() {
    std::vector<MessageBoxRequest> taken;
    taken.swap(boxes);
    return taken;
}

} // namespace znl::testing
