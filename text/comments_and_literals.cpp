// The walk over char and string literals, and comments found with it.
#include "text/comments_and_literals.h"

#include <cstring>
#include <initializer_list>

namespace znl {

namespace {

/// The bytes at which the walk outside literals stops to look: the members of the set, the
/// quotes, the backslash and the end of the text. A short set is also kept spelled out, for
/// `strcspn`, which passes over a line many bytes at a time; a long one goes by the table.
class StopTable {
public:
    StopTable() = default;
    explicit StopTable(const char* set) {
        std::size_t spelled = 0;
        for (; *set; ++set) {
            const auto c = static_cast<unsigned char>(*set);
            if (!stops_[c] && spelled < kSpelledMax)
                spelled_[spelled++] = *set;
            stops_[c] = 1;
        }
        backslashWanted_ = stops_[static_cast<unsigned char>('\\')];
        for (char special : {'\\', '\'', '"'}) {
            if (!stops_[static_cast<unsigned char>(special)] && spelled < kSpelledMax)
                spelled_[spelled++] = special;
            stops_[static_cast<unsigned char>(special)] = 1;
        }
        stops_[0] = 1;
        std::size_t members = 0;
        for (const unsigned char stop : stops_)
            members += stop;
        // The end of the text is a stop without being spelled.
        bySpan_ = spelled == members - 1;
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
    unsigned char stops_[256] = {};
    char spelled_[kSpelledMax + 1] = {};
    bool bySpan_ = false;
    bool backslashWanted_ = false;
};

/// `strcmp(a, b) == 0` without the call: the sets are a character or two, and this runs per line.
inline bool sameSet(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b)
        if (!*a)
            return true;
    return false;
}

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
        if (sameSet(entries[i].set, set))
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

const char* findOutsideLiterals(const char* text, const char* set) {
    // Most lines hold no member of the set at all, which the string functions tell faster than the
    // walk: the result is always a member, so without one there is nothing to find.
    if (!(set[0] && !set[1] ? std::strchr(text, set[0]) : std::strpbrk(text, set)))
        return nullptr;
    return walkOutsideLiterals(text, stopTableFor(set));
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
