// Character classes of C source, and finding comments and characters outside char and string
// literals in it.
//
// The source scanner uses these to assemble logical lines and count braces, the line layout to
// mark comments, and the define strings of a run to find their `;` separators.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace znl {

/// Space, tab, line feed, carriage return, vertical tab or form feed. The classes are ASCII only:
/// bytes 0x80-0xFF are never blanks, letters or digits, whatever the locale.
inline bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isIdentifierStart(char c) { return isLetter(c) || c == '_'; }
inline bool isIdentifierChar(char c) { return isIdentifierStart(c) || isDigit(c); }

/// The characters a walk outside literals looks for, as a table of the bytes at which it stops to
/// look: the members of the set, the quotes, the backslash and the end of the text. Building it
/// costs more than walking a short line, so its owner builds it once, usually as a constant.
///
/// A short set is also kept spelled out, for `strcspn` and `strpbrk`, which pass over a line many
/// bytes at a time; a long one goes by the table.
class StopTable {
public:
    constexpr explicit StopTable(const char* set) {
        std::size_t members = 0;
        for (; *set; ++set) {
            const auto c = static_cast<unsigned char>(*set);
            if (stops_[c])
                continue;
            stops_[c] = true;
            if (members < kSpelledMax)
                members_[members] = *set;
            ++members;
        }
        membersSpelled_ = members <= kSpelledMax;
        backslashWanted_ = stops_[static_cast<unsigned char>('\\')];
        std::size_t spelled = 0;
        for (; spelled < members && spelled < kSpelledMax; ++spelled)
            spelled_[spelled] = members_[spelled];
        bool allSpelled = membersSpelled_;
        for (char special : {'\\', '\'', '"'}) {
            const auto c = static_cast<unsigned char>(special);
            if (stops_[c])
                continue;
            stops_[c] = true;
            if (spelled < kSpelledMax)
                spelled_[spelled++] = special;
            else
                allSpelled = false;
        }
        stops_[0] = true; // the end of the text is a stop without being spelled
        bySpan_ = allSpelled;
    }

    /// Whether `text` holds a member of the set anywhere, inside literals or not.
    bool anyMemberIn(const char* text) const {
        if (!membersSpelled_)
            return true;
        return members_[0] && !members_[1] ? std::strchr(text, members_[0]) : std::strpbrk(text, members_);
    }
    /// The first stop at or after `p`.
    const char* next(const char* p) const {
        if (bySpan_)
            return p + std::strcspn(p, spelled_);
        while (!stops_[static_cast<unsigned char>(*p)])
            ++p;
        return p;
    }
    /// The set holds a backslash (which only an escaped backslash can match).
    bool backslashWanted() const { return backslashWanted_; }

private:
    static constexpr std::size_t kSpelledMax = 16;
    bool stops_[256] = {};
    char members_[kSpelledMax + 1] = {};
    char spelled_[kSpelledMax + 1] = {};
    bool membersSpelled_ = false;
    bool bySpan_ = false;
    bool backslashWanted_ = false;
};

/// The first character of `text` that belongs to the set of `stops` and stands outside a char or
/// string literal, or null when there is none.
///
/// A backslash escapes the character after it, so `"\""` is one string, but an escaped quote still
/// opens a literal: only its closing is escaped. Quotes and an unescaped backslash are never the
/// result, whatever the set holds. A literal that the text does not close runs to its end.
const char* findOutsideLiterals(const char* text, const StopTable& stops);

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
