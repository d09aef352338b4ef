// Turns a pattern into the compiled atom list: the regular-expression syntax and literal mode.
#pragma once

#include "regex/regular_expression.h"

namespace znl::regex {

inline constexpr const char* kNoMemory = "Not enough memory!";
inline constexpr const char* kInvalidEscape = "Invalid escape sequence.";
inline constexpr const char* kInvalidRange = "Invalid range.";
inline constexpr const char* kRangeReversed = "First character is greater thatn second character.";
inline constexpr const char* kExpectingBracket = "Expecting \"]\".";
inline constexpr const char* kCountExpected = "Count value expected.";
/// A count is held in 8 bits, so a larger one could only be cut silently.
inline constexpr const char* kCountTooLarge = "Count value is greater than 255.";
inline constexpr const char* kMinAboveMax = "Minimum count is greater than maximum count.";
inline constexpr const char* kExpectingCountEnd = "Expecting \"\\}\".";
inline constexpr const char* kUnexpectedStar = "Unexpected * modifier!";
inline constexpr const char* kUnexpectedRepeat = "Unexpected repeat count specifier.";
inline constexpr const char* kUnpairedSubexpr = "Subexpressions delimitors not properly paired.";
inline constexpr const char* kNestedTooDeeply = "Subexpressions are nested too deeply.";
/// `\k` names a subexpression that does not exist or has not ended where it stands.
inline constexpr const char* kInvalidBackReference = "Invalid back reference.";

/// The atom list of `pattern` in the regular-expression syntax, or null after a report.
RE_ATOM* compilePattern(const char* pattern);
/// One text atom holding a copy of `text`, or null after a report.
RE_ATOM* compileText(const char* text);
/// Frees the list with every class, range and text copy hanging from it; null is fine.
void freeAtoms(RE_ATOM* atoms);

} // namespace znl::regex
