// What the status line says about a preprocessing run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace znl {

class SOURCE_FILE;
struct CompilerError;

/// After a run of `source` (`done` false when it failed, `cancelled` when the user stopped it):
/// the first of the `errors` the run recovered from, as a compiler prints it, "N of M lines
/// excluded", the conditions of its own file taken as false, and `compiler` (the installed
/// compiler's command, "" for the compiler system's macros); or why there is no result.
std::string runSummary(const SOURCE_FILE& source, bool done, bool cancelled, const std::vector<CompilerError>& errors,
                       const std::string& compiler);

/// During a run of the file named `name`: how far it has read.
std::string runProgress(const std::string& name, std::uint64_t logicalLines);

} // namespace znl
