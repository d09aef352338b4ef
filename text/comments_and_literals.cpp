// The walk over char and string literals, and comments found with it.
#include "text/comments_and_literals.h"

#include <cstring>
#include <initializer_list>

namespace znl {

namespace {

/// The bytes at which the walk outside literals stops to look: the members of the set, the
/// quotes, the backslash and the end of the text. One load per character, no call.
class StopTable {
public:
    StopTable() = default;
    explicit StopTable(const char* set) {
        for (; *set; ++set)
            stops_[static_cast<unsigned char>(*set)] = 1;
        backslashWanted_ = stops_[static_cast<unsigned char>('\\')];
        for (char special : {'\\', '\'', '"', '\0'})
            stops_[static_cast<unsigned char>(special)] = 1;
    }
    bool stopsAt(char c) const { return stops_[static_cast<unsigned char>(c)]; }
    /// The set holds a backslash (which only an escaped backslash can match).
    bool backslashWanted() const { return backslashWanted_; }

private:
    unsigned char stops_[256] = {};
    bool backslashWanted_ = false;
};

/// The table of `set`, built once: callers ask with a handful of constant sets ("/", "{}", ";") on
/// every line, and building 256 entries cost more than walking a short line.
const StopTable& stopTableFor(const char* set) {
    struct Entry {
        char set[16];
        StopTable table;
    };
    thread_local Entry entries[4];
    thread_local unsigned used = 0;
    for (unsigned i = 0; i < used; ++i)
        if (std::strcmp(entries[i].set, set) == 0)
            return entries[i].table;
    thread_local StopTable scratch;
    if (std::strlen(set) >= sizeof entries[0].set) {
        scratch = StopTable(set);
        return scratch;
    }
    Entry& entry = entries[used < 4 ? used++ : 3];
    std::strcpy(entry.set, set);
    entry.table = StopTable(set);
    return entry.table;
}

/// The character after the first `*/` of `text`, or null.
const char* afterCommentClose(const char* text) {
    const char* close = std::strstr(text, "*/");
    return close ? close + 2 : nullptr;
}

} // namespace

// Outside literals only the quotes, the backslash, the members of the set and the end need a look,
// so the walk tests one table per character and jumps over everything else.
const char* findOutsideLiterals(const char* text, const char* set) {
    const StopTable& table = stopTableFor(set);
    const char* p = text;
    for (;;) {
        while (!table.stopsAt(*p))
            ++p;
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
        for (++p; *p != c; ++p) {
            if (*p == '\0')
                return nullptr;
            if (*p == '\\' && *++p == '\0')
                return nullptr;
        }
        ++p;
    }
}

bool findComment(const char* text, bool insideComment, CommentBounds* comment) {
    if (insideComment) {
        *comment = {text, afterCommentClose(text)};
        return true;
    }
    for (const char* slash = findOutsideLiterals(text, "/"); slash; slash = findOutsideLiterals(slash + 1, "/")) {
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
