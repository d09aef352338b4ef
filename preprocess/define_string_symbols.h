// Entering a define string — the predefined macros of a compiler system or of the user — into the
// symbol table of a run, before the document's first line.
#pragma once

#include "text/comments_and_literals.h"
#include "preprocess/macro_option.h"

#include <vector>

namespace znl {

/// The `;` that separates the entries of a define string (never one inside a literal).
inline constexpr StopTable kDefineStringSeparator(";");

class SYMBOL_TABLE;

enum class DefineStringResult {
    Entered,
    /// An entry is not a name, or something other than `=` follows its name; the entries before it
    /// stay entered.
    Malformed,
    /// Memory ran out (or a bucket of the table is full); the entries before stay entered.
    OutOfMemory,
};

/// Enters the entries of `text` (null: none) into `symbols` at line 0, in order.
///
/// Entries are separated by `;`; a `;` inside a string or character literal does not separate.
/// Each entry is a name, or a name, `=` and a value, with blanks allowed around the name, the `=`
/// and the value. With `define` each entry defines its name: a non-empty value becomes the
/// definition text, and a value that is one number or character literal also the constant; a
/// name without a value evaluates to 1. Without `define` each entry undefines its name (every
/// open definition of it) and its value is ignored. The text may be of any length.
DefineStringResult enterDefineString(SYMBOL_TABLE& symbols, const char* text, bool define);

/// Enters the `-D` and `-U` of a command line into `symbols` at line 0, in their order: a `-D` as
/// `readDefineOption` reads it (its body becomes the definition text, and a body that is one
/// literal also the constant, as in a define string), a `-U` undefines every open definition of
/// its name. `Malformed` for a `-D` that does not read; the options before it stay entered.
DefineStringResult enterMacroOptions(SYMBOL_TABLE& symbols, const std::vector<MacroOption>& options);

} // namespace znl
