// The questions of a preprocessing run as the message boxes of the user interface.
#pragma once

#include "preprocess/run_questions.h"

namespace znl {

/// What the user is asked under a directive report.
enum class ReportKind {
    Note,       ///< "Please note!", an error box with OK only
    YesNo,      ///< "Ignore error and continue?", Yes and No
    Evaluation, ///< treat the expression as true, as false, or abort: Yes, No and Cancel
};

/// "FILE: %s  LINE: %u/%u\n" then, when `directiveText` is given, "[" text "]\n", then
/// "ERROR: " message ".\n" and the question of `kind`.
std::string reportText(const LinePlace& place, const char* directiveText, const char* message, ReportKind kind);

/// The texts of the questions of includes as their boxes ask them.
std::string includesTooDeepQuestion(unsigned files, const char* fileName);
std::string includeNotLoadedQuestion(const char* fileName);

/// Every question and note in its box through `ui()`, with the texts the user knows. Holds no
/// state: one object serves any number of runs.
class UiRunQuestions : public RunQuestions {
public:
    bool ignoreDirectiveError(const LinePlace& place, PreprocessError error, const char* directiveText) override;
    EvaluationAnswer notEvaluable(const LinePlace& place, const char* directiveText) override;
    void directiveRefused(const LinePlace& place, PreprocessError error) override;
    bool ignoreUnmatchedBrace(UnmatchedBrace brace, std::uint32_t line, const char* fileName) override;
    bool ignoreIncludesTooDeep(unsigned files, const char* fileName) override;
    bool ignoreIncludeNotLoaded(const char* fileName) override;
    void unfinishedLogicalLine(const char* fileName) override;
    void workingDirectoryExpanded(const std::string& fullPath) override;
    void includeDirectoryRefused(std::string_view item) override;
    void noValidIncludeDirectory() override;
    void noPreincludeFileName() override;
    void defineStringMalformed(DefineStringSource source) override;
    void result(int code, const std::string& path) override;
    void outOfMemory() override;
};

/// The message boxes, for a caller that has no questions of its own.
RunQuestions& uiRunQuestions();

} // namespace znl
