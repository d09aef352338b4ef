// The walk over char and string literals, and comments found with it.
#include "text/lexical.h"

#include <cstdint>
#include <cstring>

namespace znl {

namespace {

/// The bytes of a small NUL-terminated set, for a test per character without a call.
class ByteSet {
public:
    explicit ByteSet(const char* members) {
        for (; *members; ++members)
            add(static_cast<unsigned char>(*members));
    }
    bool contains(char c) const {
        const auto byte = static_cast<unsigned char>(c);
        return (bits_[byte >> 6] >> (byte & 63)) & 1;
    }

private:
    void add(unsigned char byte) { bits_[byte >> 6] |= std::uint64_t{1} << (byte & 63); }
    std::uint64_t bits_[4] = {};
};

/// The character after the first `*/` of `text`, or null.
const char* afterCommentClose(const char* text) {
    const char* close = std::strstr(text, "*/");
    return close ? close + 2 : nullptr;
}

} // namespace

const char* findOutsideLiterals(const char* text, const char* set) {
    const ByteSet members(set);
    bool escape = false;
    bool inChar = false;
    bool inString = false;
    for (; *text; ++text) {
        const char c = *text;
        if (c == '\\' && !escape) {
            escape = true; // for the next character only
            continue;
        }
        if (c == '\'' && !inString) {
            // An escaped quote outside a literal still opens one: `\'` is not a literal of its own.
            inChar = inChar ? escape : true;
        } else if (c == '"' && !inChar) {
            inString = inString ? escape : true;
        } else if (!inChar && !inString && members.contains(c)) {
            return text;
        }
        escape = false;
    }
    return nullptr;
}

bool findComment(const char* text, bool insideComment, COMMENT_BOUNDS* comment) {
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
