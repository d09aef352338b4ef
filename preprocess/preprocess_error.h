// The errors a preprocessing run reports about a logical line, each a code with its message from
// one table, and the error state of parsing one logical line.
#pragma once

#include <cstdint>

namespace znl {

enum class PreprocessError : std::uint8_t {
    None,
    OutOfMemory,
    // Parsing a directive
    ExpectingSymbol,
    ExpectingExpression,
    ExpectingFileName,
    ExpectingIncludeDelimiter,
    ExpectingCommaOrParenthesis,
    ExpectingParenthesisOrParameter,
    UnmatchedParenthesis,
    // Parsing an expression
    ExpectingBinaryOperator,
    ExpectingClosingParenthesis,
    LiteralExpected,
    ExpectingParenthesisOrSymbol,
    ExpectingPreprocessorExpression,
    /// Nesting (parentheses, unary operators) or a chain of operators deeper than
    /// `kMaxExpressionDepth`: evaluating or freeing such a tree would run out of stack.
    ExpressionTooDeep,
    // The conditional stack
    UnexpectedElif,
    UnexpectedElse,
    UnexpectedEndif,
    UnexpectedEndOfFile,
    CannotEvaluate,
    DefineFailed,
};

/// The message of `error` as the reports show it ("" for `None`).
const char* messageOf(PreprocessError error);

/// The error state of parsing one logical line: the first precise error and the place in the
/// parsed text it points at. The scanner of a file keeps one and clears it before each line.
struct ParseError {
    PreprocessError code = PreprocessError::None;
    const char* position = nullptr; ///< the place in the parsed text the error points at

    bool failed() const { return code != PreprocessError::None; }
    void clear() { *this = ParseError{}; }
    /// Records `error` at `position`. `ExpectingSymbol` and `ExpectingExpression` are raised on the
    /// way out of nested parses, where an inner, more precise error must survive: they are
    /// recorded only while no error is set. Every other error replaces code and position.
    void report(PreprocessError error, const char* position);
};

} // namespace znl
