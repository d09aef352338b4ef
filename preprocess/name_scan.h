// The lexical steps that the scanner and the expression parser share: blanks, identifiers,
// keywords and parenthesised groups of a logical line.
#pragma once

#include "preprocess/heap_text.h"
#include "text/comments_and_literals.h"

#include <cstdint>

namespace znl {

/// The first character of `text` that is not a blank (the terminating NUL at the latest).
const char* skipBlanks(const char* text);

/// The end of the identifier that starts `text`, or null when `text` does not start with a letter or `_`.
const char* identifierEnd(const char* text);

/// The position after `keyword` when `text` starts with it as a whole word, else null.
///
/// The word must end there: `defined_x` is an identifier, not the keyword `defined` before `_x`.
const char* matchKeyword(const char* text, const char* keyword);

/// Given `text` at a `(`, the position after the `)` that balances it, or null when the text ends
/// first. Parentheses are counted; literals are not looked into.
const char* skipParenthesisGroup(const char* text);

/// An identifier read out of a logical line: a copy of it, and whether a `(` followed it in an
/// expression (a macro invocation, which the evaluator cannot expand).
struct NameRecord {
    OwnedText name;
    bool called = false;
};

} // namespace znl
