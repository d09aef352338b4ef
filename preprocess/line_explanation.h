// Why a line of a processed document is shown or hidden: the entry point of the viewer's
// "Why Is Line %u Hidden..." and of `znlpp --why`.
#pragma once

#include "preprocess/position.h"
#include "preprocess/symbol_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace znl {

class GroupLog;
class PROCESSED_DOCUMENT;
struct SYMBOL;

/// A place that an explanation names: a branch directive of the explained file, or where a macro
/// was defined or undefined.
struct ExplainedPlace {
    /// A record of the explained document's table, valid while that table lives; null for a
    /// directive, which lies at `line` of the explained file.
    const SYMBOL* symbol;
    PositionKind kind;
    std::uint32_t line;
    /// "line 5: #elif defined(OLD)", "NAME: defined at FILE:LINE" or "NAME: undefined at FILE:LINE".
    std::string text;
};

struct LineExplanation {
    std::uint32_t line = 0;
    bool hidden = false;
    /// Innermost first, each branch around the line with its text, the value its condition came
    /// to and the macros that decided it, one fact per line.
    std::string text;
    /// The branch directives, and the definitions and undefinitions that lie in a file, that the
    /// text names, each once, in the order named.
    std::vector<ExplainedPlace> places;
};

/// Innermost first, each branch around `line` of the file `path` (and the directive that starts
/// at `line`, if any): its line, text and outcome with the value its condition came to, and for
/// each macro that decided it whether it is defined there, its value and where it was defined or
/// undefined. A branch not taken because an earlier one was names the macros of that branch; an
/// `#else` taken names those of every earlier condition of its group. `symbols` may be null: no
/// macro details. `hidden` says how the line is shown. None when memory is exhausted.
std::optional<LineExplanation> explainLine(const GroupLog& log, const SYMBOL_TABLE* symbols, const std::string& path,
                                           std::uint32_t line, bool hidden);

/// The explanation of real line `line` (as the line-number bar counts) after the document's last
/// successful run (see `explainLine`); none with `problem` set when the line does not exist, the
/// document has not been processed since its text was loaded or edited, or memory is exhausted
/// ("Out of memory!").
std::optional<LineExplanation> explainDocumentLine(const PROCESSED_DOCUMENT& document, std::uint32_t line,
                                                   std::string& problem);

/// The include of the file at full path `path` that `table`'s run finished first (the one that
/// read a guarded header's text), or an empty context when the run never included it.
IncludeContext firstInclusionOf(const SYMBOL_TABLE& table, const std::string& path);

} // namespace znl
