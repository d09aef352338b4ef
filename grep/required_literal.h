// The longest run of plain characters that every match of a pattern must hold, so that a block of
// a file can be scanned for it before any of its lines is tried with the matcher.
#pragma once

#include <string>

namespace znl::grep {

/// A literal-mode pattern is its own literal. A regular expression gives its longest run of plain
/// characters that each stand exactly once, outside groups and classes; empty when it has none or
/// holds anything this reading does not know (an alternation, a back-reference, an escape it does
/// not list), so that an answer is never wrong, only sometimes missing. Ignoring case, a character
/// beyond ASCII ends a run: the matcher folds those by a code page of its own.
std::string requiredLiteral(const std::string& pattern, bool regularExpression, bool caseSensitive);

} // namespace znl::grep
