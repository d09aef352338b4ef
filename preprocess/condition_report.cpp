// Directive error reports: the text and the box of each kind.
#include "preprocess/condition_report.h"

#include "platform/core/message_boxes.h"

namespace znl {

namespace {
// The three adjacent %s take "[", the directive text and "]\n", so passing three empty strings
// drops the whole line. The full stop after the message comes from here, so messages are passed
// without one.
constexpr const char* kReportFormat = "FILE: %s  LINE: %u/%u\n%s%s%sERROR: %s.\n%s";

const char* questionOf(ReportKind kind) {
    switch (kind) {
    case ReportKind::Note:
        return "Please note!";
    case ReportKind::YesNo:
        return "Ignore error and continue?";
    case ReportKind::Evaluation:
        return "YES: Treat expression as TRUE.\nNO: Treat expression as FALSE.\nCANCEL: Abort.";
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return "";
}
} // namespace

std::string reportText(const ReportPlace& place, const char* directiveText, const char* message, ReportKind kind) {
    // Only null omits the bracketed line; an empty text still prints "[]".
    const bool withText = directiveText != nullptr;
    return format(kReportFormat, place.fileName, unsigned{place.physicalLine}, unsigned{place.lineCount},
                  withText ? "[" : "", withText ? directiveText : "", withText ? "]\n" : "", message,
                  questionOf(kind));
}

BoxAnswer report(const ReportPlace& place, const char* directiveText, const char* message, ReportKind kind) {
    const std::string text = reportText(place, directiveText, message, kind);
    switch (kind) {
    case ReportKind::Note:
        showError(text);
        return BoxAnswer::Ok;
    case ReportKind::YesNo:
        // The yes/no box yields a plain bool, so Cancel can come only from the Evaluation box.
        return askYesNo(text) ? BoxAnswer::Yes : BoxAnswer::No;
    case ReportKind::Evaluation:
        return askYesNoCancel(text);
    }
    return BoxAnswer::Ok;
}

} // namespace znl
