// The texts and boxes of loading's questions.
#include "text/load_questions.h"

#include "platform/core/message_boxes.h"

namespace znl {

namespace {
// Words the question about overlong lines and returns the user's answer from a yes/no box.
constexpr const char* kWrapQuestion = "One or more lines of %s are too long.\nWrap them and continue?";
} // namespace

std::string wrapLongLinesQuestion(const std::string& fileName) { return format(kWrapQuestion, fileName.c_str()); }

bool UiLoadQuestions::wrapLongLines(const std::string& fileName) { return askYesNo(wrapLongLinesQuestion(fileName)); }

LoadQuestions& uiLoadQuestions() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static UiLoadQuestions boxes;
    return boxes;
}

} // namespace znl
