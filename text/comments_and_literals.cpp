// The walk over char and string literals, and comments found with it.
#include "text/comments_and_literals.h"

#include <cstring>

namespace znl {

namespace {

constexpr StopTable kSlash("/");

/// The character after the first `*/` of `text`, or null.
const char* afterCommentClose(const char* text) {
    const char* close = std::strstr(text, "*/");
    return close ? close + 2 : nullptr;
}

// Outside literals only the quotes, the backslash, the members of the set and the end need a look,
// so the walk jumps from one of them to the next.
const char* walkOutsideLiterals(const char* text, const StopTable& table) {
    const char* p = text;
    for (;;) {
        p = table.next(p);
        const char c = *p;
        if (c == '\0')
            return nullptr;
        if (c == '\\') {
            // The escaped character counts as itself outside literals; only a backslash changes:
            // it escapes nothing and may be what the set asks for.
            if (p[1] != '\\') {
                ++p;
                continue;
            }
            ++p;
            if (table.backslashWanted())
                return p;
            ++p;
            continue;
        }
        if (c != '\'' && c != '"')
            return p;
        // Inside a literal: up to its closing quote, each backslash taking the character after it.
        const char* const insideStops = c == '"' ? "\"\\" : "'\\";
        for (++p;; p += 2) {
            p += std::strcspn(p, insideStops);
            if (*p == c || *p == '\0' || p[1] == '\0')
                break;
        }
        if (*p != c)
            return nullptr;
        ++p;
    }
}

} // namespace

const char* findOutsideLiterals(const char* text, const StopTable& stops) {
    // Most lines hold no member of the set at all, which the string functions tell faster than the
    // walk: the result is always a member, so without one there is nothing to find.
    if (!stops.anyMemberIn(text))
        return nullptr;
    return walkOutsideLiterals(text, stops);
}

bool findComment(const char* text, bool insideComment, CommentBounds* comment) {
    if (insideComment) {
        *comment = {text, afterCommentClose(text)};
        return true;
    }
    for (const char* slash = findOutsideLiterals(text, kSlash); slash; slash = findOutsideLiterals(slash + 1, kSlash)) {
        if (slash[1] == '/') {
            *comment = {slash, slash + std::strlen(slash)};
            return true;
        }
        if (slash[1] == '*') {
            *comment = {slash, afterCommentClose(slash + 2)};
            return true;
        }
    }
    return false;
}

} // namespace znl
