// Parsing `#if` expressions and macro bodies into trees by precedence climbing.
#pragma once

#include "preprocess/expression.h"

namespace znl {

/// The messages of malformed expressions (with `kExpectingSymbol` and `kExpectingExpression` of
/// parse_error.h and "Out of memory!").
inline constexpr char kExpectingBinaryOperator[] = "Expecting binary operator.";
inline constexpr char kExpectingClosingParenthesis[] = "Expecting ')'.";
inline constexpr char kLiteralExpected[] = "A numeric (or character) literal is expected.";
inline constexpr char kExpectingParenthesisOrSymbol[] = "Expecting '(' or a symbol.";
inline constexpr char kExpectingPreprocessorExpression[] = "Expecting a preprocessor expression";
/// Nesting (parentheses, unary operators) or a chain of operators deeper than
/// `kMaxExpressionDepth`: evaluating or freeing such a tree would run out of stack.
inline constexpr char kExpressionTooDeep[] = "Expression nested too deep to handle.";
inline constexpr unsigned kMaxExpressionDepth = 1000;

/// Parses the expression at `*cursor` whose binary operators all have a precedence above
/// `minimumPrecedence` (callers start with 0) and advances the cursor past what it read.
///
/// Parsing stops, leaving the rest unread, at the end of the text, at a `)` (the caller decides
/// whether it belongs to the expression), at an operator of too low a precedence, and right after a
/// macro invocation `name(...)`, which is kept as one identifier with its `called` flag set.
///
/// Returns the tree, or null. On null the cursor is where it was; when the text was malformed the
/// error state (parse_error.h) holds the message and its position; when there was simply nothing to
/// parse no message is added, and the caller decides whether an expression was required.
EXPRESSION* parseExpression(const char** cursor, int minimumPrecedence = 0);

} // namespace znl
