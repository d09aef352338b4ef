// Character classes of C source, and finding comments and characters outside char and string
// literals in it.
//
// The source scanner uses these to assemble logical lines and count braces, the line layout to
// mark comments, and the define strings of a run to find their `;` separators.
#pragma once

namespace znl {

/// Space, tab, line feed, carriage return, vertical tab or form feed. The classes are ASCII only:
/// bytes 0x80-0xFF are never blanks, letters or digits, whatever the locale.
inline bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isIdentifierStart(char c) { return isLetter(c) || c == '_'; }
inline bool isIdentifierChar(char c) { return isIdentifierStart(c) || isDigit(c); }

/// The first character of `text` that belongs to `set` and stands outside a char or string
/// literal, or null when there is none.
///
/// A backslash escapes the character after it, so `"\""` is one string, but an escaped quote still
/// opens a literal: only its closing is escaped. Quotes and an unescaped backslash are never the
/// result, whatever `set` holds. A literal that the text does not close runs to its end.
const char* findOutsideLiterals(const char* text, const char* set);

/// Where a comment lies in a text, as `findComment` reports it.
struct CommentBounds {
    /// Its `//` or `/*`; the text itself when the text began inside the comment.
    const char* start;
    /// The character after its `*/`; the end of the text (its NUL) for a `//` comment; null when a
    /// block comment does not close within the text.
    const char* end;
};

/// Finds the first comment of `text`; false when there is none.
///
/// With `insideComment` the text begins inside a block comment, and the comment found is that one
/// (always true). Quotes do not count inside a block comment, so a `*/` after a `"` still closes
/// it; outside comments a `//` or `/*` inside a literal is not a comment. `/*/` opens a comment
/// without closing it. To find the next comment, call again from `end`.
bool findComment(const char* text, bool insideComment, CommentBounds* comment);

} // namespace znl
