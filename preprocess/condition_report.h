// The one report format of directive errors and the three kinds of box that show it.
#pragma once

#include "platform/core/ui.h"

#include <cstdint>
#include <string>

namespace znl {

/// What the user is asked under a report.
enum class ReportKind {
    Note,       ///< "Please note!", an error box with OK only
    YesNo,      ///< "Ignore error and continue?", Yes and No
    Evaluation, ///< treat the expression as true, as false, or abort: Yes, No and Cancel
};

/// Where a report points: the file, the first physical line of the logical line and the file's
/// line count.
struct ReportPlace {
    const char* fileName;
    std::uint16_t physicalLine;
    std::uint16_t lineCount;
};

/// "FILE: %s  LINE: %u/%u\n" then, when `directiveText` is given, "[" text "]\n", then
/// "ERROR: " message ".\n" and the question of `kind`.
std::string reportText(const ReportPlace& place, const char* directiveText, const char* message, ReportKind kind);

/// Shows the report in the box of its kind and returns the answer (Ok for a note).
BoxAnswer report(const ReportPlace& place, const char* directiveText, const char* message, ReportKind kind);

} // namespace znl
