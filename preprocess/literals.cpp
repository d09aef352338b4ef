// Reading number and character literals.
#include "preprocess/literals.h"

#include "preprocess/name_scan.h"

namespace znl {

namespace {

/// The value of a digit in `base` (8, 10 or 16), or -1.
int digitValue(char c, unsigned base) {
    if (isDigit(c))
        return base == 8 && c >= '8' ? -2 : c - '0'; // -2: a decimal digit that octal refuses
    if (base == 16) {
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
    }
    return -1;
}

/// Accumulates the digits of `base` at `text`; null on a refused digit or when there is none.
const char* readDigits(const char* text, unsigned base, std::uint32_t* value) {
    const char* start = text;
    std::uint32_t accumulated = 0;
    for (int digit; (digit = digitValue(*text, base)) != -1; ++text) {
        if (digit < 0)
            return nullptr;
        accumulated = accumulated * base + static_cast<std::uint32_t>(digit);
    }
    *value = accumulated;
    return text == start ? nullptr : text;
}

bool isSuffix(char c, char suffix) { return c == suffix || c == suffix - 'a' + 'A'; }

/// Skips the suffixes `u` and `l`; null when a digit or identifier character follows them.
const char* skipSuffixes(const char* text) {
    bool unsignedSeen = false, longSeen = false;
    for (;; ++text) {
        if (!unsignedSeen && isSuffix(*text, 'u'))
            unsignedSeen = true;
        else if (!longSeen && isSuffix(*text, 'l'))
            longSeen = true;
        else
            return isIdentifierChar(*text) ? nullptr : text;
    }
}

/// The value of the one-character escapes, or -1.
int simpleEscape(char c) {
    switch (c) {
    case '\\':
    case '\'':
        return c;
    case 'n':
        return 10;
    case 'r':
        return 13;
    case 't':
        return 9;
    case 'b':
        return 8;
    default:
        return -1;
    }
}

} // namespace

const char* readNumberLiteral(const char* text, std::int32_t* value) {
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    unsigned base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    } else if (text[0] == '0' && isDigit(text[1])) {
        base = 8;
        ++text;
    }
    std::uint32_t magnitude = 0;
    text = readDigits(text, base, &magnitude);
    if (text)
        text = skipSuffixes(text);
    if (text)
        *value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    return text;
}

const char* readCharacterLiteral(const char* text, std::int32_t* value) {
    if (*text++ != '\'' || *text == '\0')
        return nullptr;
    std::int32_t result = 0;
    if (*text != '\\') {
        result = static_cast<signed char>(*text++);
    } else if (text[1] == 'x' || text[1] == 'X') {
        std::uint32_t hex = 0;
        text = readDigits(text + 2, 16, &hex);
        result = static_cast<std::int32_t>(hex);
    } else if (const int simple = simpleEscape(text[1]); simple >= 0) {
        result = simple;
        text += 2;
    } else {
        text = readNumberLiteral(text + 1, &result);
    }
    if (!text || *text != '\'')
        return nullptr;
    *value = result;
    return text + 1;
}

const char* readLiteral(const char* text, std::int32_t* value) {
    return *text == '\'' ? readCharacterLiteral(text, value) : readNumberLiteral(text, value);
}

} // namespace znl
