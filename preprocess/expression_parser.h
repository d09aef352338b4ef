// Parsing `#if` expressions and macro bodies into trees by precedence climbing.
#pragma once

#include "preprocess/expression.h"
#include "preprocess/preprocess_error.h"

namespace znl {

/// Nesting deeper than this is refused (`PreprocessError::ExpressionTooDeep`).
inline constexpr unsigned kMaxExpressionDepth = 1000;

/// Parses the expression at `*cursor` whose binary operators all have a precedence above
/// `minimumPrecedence` (callers start with 0) and advances the cursor past what it read.
///
/// Parsing stops, leaving the rest unread, at the end of the text, at a `)` (the caller decides
/// whether it belongs to the expression), at an operator of too low a precedence, and right after a
/// macro invocation `name(...)`, which is kept as one identifier with its `called` flag set.
///
/// Returns the tree, or null. On null the cursor is where it was; when the text was malformed the
/// `error` holds the error and its position; when there was simply nothing to parse no error is
/// added, and the caller decides whether an expression was required.
ExpressionTree parseExpression(const char** cursor, ParseError& error, int minimumPrecedence = 0);

} // namespace znl
