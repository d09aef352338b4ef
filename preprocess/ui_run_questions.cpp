// The texts and boxes of a preprocessing run's questions and notes.
#include "preprocess/ui_run_questions.h"

#include "platform/core/message_boxes.h"
#include "text/result_codes.h"

namespace znl {

namespace {
// Turns what a preprocessing run has to ask or tell into message boxes, and converts the button
// pressed back into a value the run can act on. Reports about a directive go through reportText,
// which joins place, directive, message and a closing question chosen by kind. Texts about braces,
// include files and directories come from fixed formats instead, while result codes and memory
// exhaustion are passed straight on.
constexpr const char* kReportFormat = "FILE: %s  LINE: %u/%u\n%s%s%sERROR: %s.\n%s";
constexpr const char* kUnfinishedLine = "Unexpected end of file (%s).";
// Both brace formats take the line and then the file, because ignoreUnmatchedBrace fills whichever
// it picks with the same arguments.
constexpr const char* kUnmatchedClose = "Unmatched } in line %u of file %s.\nIgnore error and continue?";
constexpr const char* kUnmatchedOpen = "Unmatched { in line %u of file %s.\nIgnore error and continue?";
constexpr const char* kOpenFailed = "There were errors in opening file %s.\nIgnore errors and continue?";
constexpr const char* kNestedTooDeep =
    "Include files nested too deep (%u files) at file %s.\nIgnore error and continue?";
constexpr const char* kWorkingDirectoryNote = "Working directory will be %s.";
constexpr const char* kRefusedDirectoryNote = "Include directory %s will not be used!";
constexpr const char* kNoValidDirectory = "No valid include directory specified.";
constexpr const char* kNoPreincludeName = "Failed to read preinclude file name.";
constexpr const char* kSystemDefinesFailed = "Failed to parse system specific define string.";
constexpr const char* kUserDefinesFailed = "Failed to parse user define string.";

const char* questionOf(ReportKind kind) {
    switch (kind) {
    case ReportKind::Note:
        return "Please note!";
    case ReportKind::YesNo:
        return "Ignore error and continue?";
    case ReportKind::Evaluation:
        return "YES: Treat expression as TRUE.\nNO: Treat expression as FALSE.\nCANCEL: Abort.";
    }
    // Reached by a value outside the three cases; the report then ends after the error line.
    return "";
}
} // namespace

std::string reportText(const LinePlace& place, const char* directiveText, const char* message, ReportKind kind) {
    // Null drops the bracketed line entirely, while an empty string still prints "[]". With the
    // text "#if X" the line reads "[#if X]".
    const bool withText = directiveText != nullptr;
    // The eight arguments must follow the order of kReportFormat; the unsigned conversions match
    // its %u.
    return format(kReportFormat, place.fileName, unsigned{place.physicalLine}, unsigned{place.lineCount},
                  withText ? "[" : "", withText ? directiveText : "", withText ? "]\n" : "", message,
                  questionOf(kind));
}

bool UiRunQuestions::ignoreDirectiveError(const LinePlace& place, PreprocessError error, const char* directiveText) {
    return askYesNo(reportText(place, directiveText, messageOf(error), ReportKind::YesNo));
}

EvaluationAnswer UiRunQuestions::notEvaluable(const LinePlace& place, const char* directiveText) {
    switch (askYesNoCancel(
        reportText(place, directiveText, messageOf(PreprocessError::CannotEvaluate), ReportKind::Evaluation))) {
    case BoxAnswer::Yes:
        return EvaluationAnswer::True;
    case BoxAnswer::No:
        return EvaluationAnswer::False;
    // Cancel, like any answer other than Yes or No, ends in Abort, so no truth value is assumed
    // for the expression.
    default:
        return EvaluationAnswer::Abort;
    }
}

void UiRunQuestions::directiveRefused(const LinePlace& place, PreprocessError error) {
    showError(reportText(place, nullptr, messageOf(error), ReportKind::Note));
}

bool UiRunQuestions::ignoreUnmatchedBrace(UnmatchedBrace brace, std::uint32_t line, const char* fileName) {
    return askYesNo(format(brace == UnmatchedBrace::Close ? kUnmatchedClose : kUnmatchedOpen, unsigned{line}, fileName));
}

// Has external linkage, so the wording can be had without opening a box; ignoreIncludesTooDeep
// shows the same text.
std::string includesTooDeepQuestion(unsigned files, const char* fileName) {
    return format(kNestedTooDeep, files, fileName);
}

std::string includeNotLoadedQuestion(const char* fileName) { return format(kOpenFailed, fileName); }

bool UiRunQuestions::ignoreIncludesTooDeep(unsigned files, const char* fileName) {
    return askYesNo(includesTooDeepQuestion(files, fileName));
}

bool UiRunQuestions::ignoreIncludeNotLoaded(const char* fileName) { return askYesNo(includeNotLoadedQuestion(fileName)); }

void UiRunQuestions::unfinishedLogicalLine(const char* fileName) { showError(format(kUnfinishedLine, fileName)); }

void UiRunQuestions::workingDirectoryExpanded(const std::string& fullPath) {
    showNote(format(kWorkingDirectoryNote, fullPath.c_str()));
}

void UiRunQuestions::includeDirectoryRefused(std::string_view item) {
    // %s needs a terminated string, which a string_view does not promise; the temporary copy lives
    // until the whole statement is done.
    showNote(format(kRefusedDirectoryNote, std::string(item).c_str()));
}

void UiRunQuestions::noValidIncludeDirectory() { showError(kNoValidDirectory); }

void UiRunQuestions::noPreincludeFileName() { showNote(kNoPreincludeName); }

void UiRunQuestions::defineStringMalformed(DefineStringSource source) {
    showNote(source == DefineStringSource::System ? kSystemDefinesFailed : kUserDefinesFailed);
}

void UiRunQuestions::result(int code, const std::string& path) { showResult(code, path); }

void UiRunQuestions::outOfMemory() { showOutOfMemory(); }

// The object is made on the first call and shared by later ones, so callers must not delete it.
RunQuestions& uiRunQuestions() {
    static UiRunQuestions boxes;
    return boxes;
}

} // namespace znl
