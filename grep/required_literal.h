// The literals of which every match of a pattern must hold one, so that a block of a file can be
// scanned for them before any of its lines is tried with the matcher.
#pragma once

#include <string>
#include <vector>

namespace znl::grep {

/// A literal-mode pattern is its own literal. A regular expression gives, for each of its
/// alternatives (split at `\|` outside groups), the longest run of plain characters that each
/// stand exactly once, outside groups and classes. None when an alternative has no such run or
/// holds anything this reading does not know (a back-reference, an escape it does not list), so
/// that an answer is never wrong, only sometimes missing. Ignoring case, a character beyond ASCII
/// ends a run: the matcher folds those by a code page of its own.
std::vector<std::string> requiredLiterals(const std::string& pattern, bool regularExpression, bool caseSensitive);

} // namespace znl::grep
