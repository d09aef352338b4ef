// What loading a text file asks its caller: one operation per kind of question, carrying its
// facts. The caller decides how to show it (a message box, a command-line policy).
#pragma once

#include <string>

namespace znl {

class LoadQuestions {
public:
    virtual ~LoadQuestions() = default;

    /// Lines of `fileName` (as loading names it) are longer than a line may hold: true wraps
    /// them and goes on loading, false gives the file up ("One or more lines are too long.").
    virtual bool wrapLongLines(const std::string& fileName) = 0;
};

/// The text of `wrapLongLines` as its box asks it.
std::string wrapLongLinesQuestion(const std::string& fileName);

/// Every question in its box through `ui()`, with the texts the user knows.
class UiLoadQuestions : public LoadQuestions {
public:
    bool wrapLongLines(const std::string& fileName) override;
};

/// The message boxes, for a caller that has no questions of its own.
LoadQuestions& uiLoadQuestions();

} // namespace znl
