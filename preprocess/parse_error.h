// The one error state of parsing a logical line: a message and the place in the text it points at.
//
// The scanner clears it before each logical line; the scanner and the expression parser report into
// it; the directive record carries the message to the report of the conditional stack.
#pragma once

namespace znl {

/// The two messages that only fill an empty state: they are raised on the way out of nested parses,
/// where an inner, more precise message must survive. (Arrays, so that each has one address in the
/// whole program and `reportParseError` can tell them by it.)
inline constexpr char kExpectingSymbol[] = "Expecting symbol.";
inline constexpr char kExpectingExpression[] = "Expecting expression.";

struct ParseError {
    const char* message = nullptr;  ///< a constant text, or null when no error was reported
    const char* position = nullptr; ///< the place in the parsed text the message points at
};

/// The process-wide state (one thread parses at a time).
const ParseError& parseError();
void clearParseError();
/// Records `message` (a constant text) at `position`. `kExpectingSymbol` and
/// `kExpectingExpression` are recorded only while no message is set; every other message replaces
/// both message and position.
void reportParseError(const char* message, const char* position);

} // namespace znl
