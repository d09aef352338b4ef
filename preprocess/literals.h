// Number and character literals of expressions and of define strings, read into 32-bit values.
#pragma once

#include <cstdint>

namespace znl {

/// Reads a number literal at `text`: an optional `-` or `+`, then decimal digits, octal digits after
/// a leading `0`, or hexadecimal digits after `0x`, wrapping in 32 bits, then the suffixes `u` and
/// `l` in either case and order, each at most once. Returns the position after the literal and
/// stores its value, or returns null when there is no literal: no digit at all, an `8` or `9` in an
/// octal literal, a digit after a suffix, or a letter or `_` where no suffix can stand.
const char* readNumberLiteral(const char* text, std::int32_t* value);

/// Reads a character literal at `text` (which starts with `'`): one character, taken as a signed
/// 8-bit value, or the escapes `\\`, `\'`, `\n`, `\r`, `\t`, `\b`, `\x` with hexadecimal digits, or a
/// backslash before a number literal (`\12` is 12, `\012` is 10); then the closing `'`. Returns the
/// position after it, or null for any other escape or a missing closing quote.
const char* readCharacterLiteral(const char* text, std::int32_t* value);

/// A character literal when `text` starts with `'`, else a number literal.
const char* readLiteral(const char* text, std::int32_t* value);

} // namespace znl
