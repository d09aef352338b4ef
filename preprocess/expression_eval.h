// Evaluating expression trees to 32-bit values with the macros in force at a line of the document.
#pragma once

#include "preprocess/expression.h"

#include <cstdint>

namespace znl {

class SYMBOL_TABLE;
struct SYMBOL;

/// What an evaluation looks names up in: the table (none: every name is undefined) and the
/// top-level line whose definitions count.
struct EvaluationContext {
    const SYMBOL_TABLE* symbols = nullptr;
    std::uint32_t line = 0;
};

/// Nested evaluation steps (tree levels and macro expansions together) beyond which an evaluation
/// fails, so that a long chain of macros cannot run out of stack.
inline constexpr unsigned kMaxEvaluationDepth = 4000;

/// Evaluates `expression` in 32-bit signed arithmetic: `+`, `-` and `*` wrap around, `/` truncates
/// toward zero and fails on a zero divisor, and -2147483648 / -1 wraps to -2147483648. `&&` and
/// `||` do not evaluate their right side when the left decides.
///
/// Identifiers take the value of the definition in force at the context's line: an undefined one
/// is 0, a macro with an empty body is 1, a macro body is evaluated again at each use. The
/// evaluation fails (false, `*value` unchanged) on anything it cannot do: a macro invocation or a
/// function-like macro, a body that is not an expression, a division by zero, a macro that refers
/// to itself. With `defineTime` set every name fails, so that only literal arithmetic succeeds.
bool evaluate(const EvaluationContext& context, const EXPRESSION* expression, bool defineTime,
              std::int32_t* value);

/// Define-time folding: when `symbol`'s body is an expression of literals and operators only, its
/// value becomes the resulting signed constant and the tree is freed. Returns whether it folded.
bool foldConstantBody(SYMBOL& symbol);

} // namespace znl
