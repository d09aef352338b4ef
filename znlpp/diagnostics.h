// znlpp's diagnostics as compilers print them: one line each on standard error, in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace znl::pp {

enum class Severity { Error, Warning };

/// Writes `FILE:LINE: error: text` (or `warning:`). The file and the text are the engine's bytes,
/// written as UTF-8 (terminal_text.h); a line break in the text becomes a space.
void reportAt(std::string_view file, unsigned line, Severity severity, std::string_view text);

/// Writes `znlpp: error: text` (or `warning:`), for what belongs to no line of a file.
void report(Severity severity, std::string_view text);

/// From now on `path` is written as `shown` in every diagnostic and in `withShownPaths` (the copy
/// of standard input as "<stdin>").
void showPathAs(std::string path, std::string shown);

/// `text` with the paths of `showPathAs` replaced.
std::string withShownPaths(std::string text);

/// `message` without the full stop that ends the engine's texts ("Unexpected ENDIF."), so that a
/// diagnostic can go on after it.
std::string_view withoutFullStop(std::string_view message);

} // namespace znl::pp
