// Reading integer and character constants for full-mode conditions.
#include "preprocess/condition_literals.h"

#include "platform/core/engine_containers.h"
#include "text/comments_and_literals.h"

#include <cstdint>

namespace znl {
namespace {

// 99 lies above every radix in use, so one comparison with the radix rejects letters that are no
// digits as well as digits that are too large.
int digitValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

bool isHexDigit(char c) { return digitValue(c) < 16; }

// Only the message is set; the value and the signedness keep their defaults.
ConditionConstant failure(std::string message) {
    ConditionConstant constant;
    constant.error = std::move(message);
    return constant;
}

/// `u`, `l`, `ll` in either case and order, `u` at most once and `ll` in one case. Sets `*isUnsigned`.
bool validSuffix(std::string_view suffix, bool cplusplus, bool* isUnsigned) {
    *isUnsigned = false;
    // One flag covers `l`, `ll` and `z`, so they exclude each other: "ull" and "zu" pass, "lz" and
    // "lul" do not.
    bool longSeen = false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = suffix[i];
        if ((c == 'u' || c == 'U') && !*isUnsigned) {
            *isUnsigned = true;
        } else if ((c == 'z' || c == 'Z') && cplusplus && !longSeen) {
            longSeen = true;
        } else if ((c == 'l' || c == 'L') && !longSeen) {
            longSeen = true;
            // The second letter must repeat the first exactly. In "lL" it does not, so the `L` is
            // met as a second length suffix and refused.
            if (i + 1 < suffix.size() && suffix[i + 1] == c)
                ++i;
        } else {
            return false;
        }
    }
    return true;
}

// Each byte becomes a unit of its own: U+00E9 gives 0xC3 and 0xA9. A narrow constant holding such
// a character therefore counts as having several characters.
void appendUtf8(std::uint32_t code, EngineVector<std::uint32_t>* units) {
    if (code < 0x80) {
        units->push_back(code);
    } else if (code < 0x800) {
        units->push_back(0xC0 | (code >> 6));
        units->push_back(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        units->push_back(0xE0 | (code >> 12));
        units->push_back(0x80 | ((code >> 6) & 0x3F));
        units->push_back(0x80 | (code & 0x3F));
    } else {
        units->push_back(0xF0 | (code >> 18));
        units->push_back(0x80 | ((code >> 12) & 0x3F));
        units->push_back(0x80 | ((code >> 6) & 0x3F));
        units->push_back(0x80 | (code & 0x3F));
    }
}

/// A character of a `u`, `U` or `L` constant: UTF-16 takes two units past the basic plane.
void appendWide(std::uint32_t code, unsigned width, EngineVector<std::uint32_t>* units) {
    // U+1F600 less 0x10000 is 0xF600, whose upper part 0x3D and lower ten bits 0x200 give 0xD83D
    // and 0xDE00. With 32 bits the code stays one unit.
    if (width == 16 && code > 0xFFFF && code <= 0x10FFFF) {
        units->push_back(0xD800 + ((code - 0x10000) >> 10));
        units->push_back(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
        units->push_back(code);
    }
}

/// One UTF-8 sequence at `text[*at]`, advancing past it; a byte that starts none is itself.
std::uint32_t decodeUtf8(std::string_view text, std::size_t* at) {
    const auto lead = static_cast<unsigned char>(text[*at]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The shift strips the length marks from the lead byte, leaving five, four or three bits for
    // two, three or four bytes. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC.
    std::uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // A sequence cut off by the end of the text consumes only its lead byte, as does one with a
    // wrong continuation byte below. The bytes after it are then read afresh.
    if (*at + static_cast<std::size_t>(length) > text.size()) {
        ++*at;
        return lead;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[*at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            ++*at;
            return lead;
        }
        code = (code << 6) | (next & 0x3F);
    }
    *at += static_cast<std::size_t>(length);
    return code;
}

/// The escape after the backslash at `text[*at]`; advances past it. False with `*error` set for an
/// escape that cannot be read.
bool readEscape(std::string_view text, std::size_t* at, std::uint32_t* value, bool* universal, std::string* error) {
    // `*at` is still on the backslash and moves only on success.
    std::size_t i = *at + 1;
    const char c = i < text.size() ? text[i] : '\0';
    *universal = false;
    switch (c) {
    case 'n': *value = '\n'; break;
    case 't': *value = '\t'; break;
    case 'r': *value = '\r'; break;
    case 'a': *value = 7; break;
    case 'b': *value = 8; break;
    case 'f': *value = 12; break;
    case 'v': *value = 11; break;
    case 'e': case 'E': *value = 27; break; // GNU
    // Takes as many hex digits as follow and keeps the low 32 bits. `universal` stays false, so
    // the value is used as a code unit and is not encoded as a character.
    case 'x': {
        std::uint64_t code = 0;
        std::size_t j = i + 1;
        for (; j < text.size() && isHexDigit(text[j]); ++j)
            code = ((code << 4) | static_cast<std::uint64_t>(digitValue(text[j]))) & 0xFFFFFFFFu;
        if (j == i + 1) {
            *error = "\\x used with no following hex digits";
            return false;
        }
        *value = static_cast<std::uint32_t>(code);
        *at = j;
        return true;
    }
    case 'u': case 'U': {
        const std::size_t digits = c == 'u' ? 4 : 8;
        std::uint32_t code = 0;
        for (std::size_t j = 0; j < digits; ++j) {
            if (i + 1 + j >= text.size() || !isHexDigit(text[i + 1 + j])) {
                *error = std::string("incomplete universal character name \\") + c;
                return false;
            }
            code = (code << 4) | static_cast<std::uint32_t>(digitValue(text[i + 1 + j]));
        }
        *value = code;
        *universal = true;
        *at = i + 1 + digits;
        return true;
    }
    default:
        if (c >= '0' && c <= '7') {
            std::uint32_t code = 0;
            std::size_t j = i;
            // At most three octal digits belong to the escape: `\1234` is 0123, which is 83,
            // followed by the character `4`.
            for (; j < text.size() && j < i + 3 && text[j] >= '0' && text[j] <= '7'; ++j)
                code = (code << 3) | static_cast<std::uint32_t>(text[j] - '0');
            *value = code;
            *at = j;
            return true;
        }
        *value = static_cast<unsigned char>(c); // `\'`, `\"`, `\?`, `\\`, and gcc keeps unknown ones
        break;
    }
    *at = i + 1;
    return true;
}

} // namespace

// Works in stages: separators, radix prefix, digits, floating check, value, suffix. The first
// problem found ends the reading with its message.
ConditionConstant readIntegerConstant(std::string_view token, bool cplusplus) {
    EngineString text(token);
    if (cplusplus) {
        // This has to be checked before the separators are erased, since "0x'1" would afterwards
        // look like the valid "0x1".
        if (text.size() > 2 && text[0] == '0' && std::string_view("xXbB").find(text[1]) != std::string_view::npos &&
            text[2] == '\'')
            return failure("digit separator after base indicator");
        std::erase(text, '\'');
    }
    int radix = 10;
    std::size_t at = 0;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        radix = 16;
        at = 2;
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
        radix = 2;
        at = 2;
    } else if (text[0] == '0') {
        // `at` stays on the leading zero, which counts as a digit. A plain "0" is thus an octal
        // constant with one digit and the value 0.
        radix = 8;
    }
    const std::size_t digitsStart = at;
    // Octal and binary constants take all decimal digits here, so that "0b12" and "09" are
    // reported below for their digit and not for a suffix.
    while (at < text.size() && (radix == 16 ? isHexDigit(text[at]) : isDigit(text[at])))
        ++at;
    const char after = at < text.size() ? text[at] : '\0';
    // In a hexadecimal constant `e` is a digit, so only `p` marks an exponent there: "0x1e5" is an
    // integer, "1e5" is not.
    const bool floating = after == '.' || (radix == 16 ? (after == 'p' || after == 'P')
                                                       : radix != 2 && (after == 'e' || after == 'E'));
    if (floating || text[0] == '.')
        return failure("floating constant in preprocessor expression");
    // A prefix without digits is read as a zero with a suffix: "0x" complains about the suffix
    // "x".
    if (radix != 10 && at == digitsStart && radix != 8)
        return failure("invalid suffix \"" + std::string(text.substr(1)) + "\" on integer constant");
    std::uintmax_t value = 0;
    bool overflow = false;
    for (std::size_t i = digitsStart; i < at; ++i) {
        const int digit = digitValue(text[i]);
        if (digit >= radix)
            return failure("invalid digit \"" + std::string(1, text[i]) + "\" in " +
                           (radix == 8 ? "octal" : "binary") + " constant");
        const std::uintmax_t next = value * static_cast<unsigned>(radix) + static_cast<unsigned>(digit);
        // Compares before the multiplication, because the wrapped product can look small. With 64
        // bits, a 1 followed by sixteen hex zeros arrives at its last digit with
        // 0x1000000000000000, above the limit 0x0FFFFFFFFFFFFFFF, and wraps to 0.
        if (value > (UINTMAX_MAX - static_cast<unsigned>(digit)) / static_cast<unsigned>(radix))
            overflow = true;
        value = next;
    }
    const std::string_view suffix = std::string_view(text).substr(at);
    ConditionConstant constant;
    if (!validSuffix(suffix, cplusplus, &constant.isUnsigned)) {
        // In C++ an unknown suffix could name a literal operator, hence the different message. The
        // imaginary suffixes are told apart only in C.
        if (cplusplus)
            return failure("user-defined literal in preprocessor expression");
        if (suffix == "i" || suffix == "j")
            return failure("imaginary number in preprocessor expression");
        return failure("invalid suffix \"" + std::string(suffix) + "\" on integer constant");
    }
    // With 64 bits, 9223372036854775807 stays signed and 9223372036854775808 turns unsigned.
    // 18446744073709551616 leaves the value 0 and the signedness its suffix gave it.
    constant.bits = value;
    // gcc takes a constant too large for intmax_t as unsigned, unless it was too large for any type
    // (it then warns and keeps the low bits, signed).
    if (!overflow && value > static_cast<std::uintmax_t>(INTMAX_MAX))
        constant.isUnsigned = true;
    return constant;
}

// `token` must be a complete constant with both quotes; this is not checked. The body is first
// turned into code units, which are then combined according to the prefix.
ConditionConstant readCharacterConstant(std::string_view token, bool charIsSigned, bool cplusplus) {
    unsigned width = 8;
    bool isUnsigned = !charIsSigned;
    bool wide = false;
    std::size_t at = 0;
    // Tested before the single letters, because "u8" also begins with `u` and would otherwise be
    // read as a 16-bit constant.
    if (token.substr(0, 2) == "u8") {
        at = 2;
    } else if (token[0] == 'u' || token[0] == 'U' || token[0] == 'L') {
        wide = true;
        width = token[0] == 'u' ? 16 : 32;
        isUnsigned = token[0] != 'L';
        at = 1;
    }
    // For `L'ab'` the prefix length is 1, so two characters are taken from index 2.
    const std::string_view body = token.substr(at + 1, token.size() - at - 2); // between the quotes
    EngineVector<std::uint32_t> units;
    std::string error;
    for (std::size_t i = 0; i < body.size();) {
        if (body[i] == '\\') {
            std::uint32_t value = 0;
            bool universal = false;
            if (!readEscape(body, &i, &value, &universal, &error))
                return failure(error);
            if (universal && !wide)
                appendUtf8(value, &units);
            else if (universal)
                appendWide(value, width, &units);
            else
                units.push_back(value);
        } else if (wide) {
            appendWide(decodeUtf8(body, &i), width, &units);
        } else {
            units.push_back(static_cast<unsigned char>(body[i++]));
        }
    }
    if (units.empty())
        return failure("empty character constant");
    // The width is 8, 16 or 32 here, so the shift stays below the 64 bits of the type.
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    std::uint64_t result = 0;
    if (wide) {
        // A character beyond the basic plane makes two units in a `u` constant and so fails here
        // in C++. In C its second surrogate is kept.
        if (units.size() > 1 && cplusplus && isUnsigned)
            return failure("character constant too long for its type");
        result = units.back() & mask; // gcc keeps the last character of a too long wide constant
    } else {
        // `'ab'` gives 0x61 * 256 + 0x62 = 0x6162, and `'abcde'` keeps only "bcde". An escape
        // wider than a byte is cut to its low eight bits.
        for (const std::uint32_t unit : units)
            result = ((result << 8) | (unit & 0xFF)) & 0xFFFFFFFFu; // the last four characters stay
        if (units.size() > 1) {
            isUnsigned = false; // a multi-character constant is an int
            width = 32;
        }
    }
    // A constant of an unsigned type stays unsigned in the condition (`u'a' - 98` is huge), a signed
    // one is sign-extended from its own width.
    ConditionConstant constant;
    // For `'\xff'` with a signed char the width is 8 and the top bit 0x80 is set, so all higher
    // bits are filled and the value is -1. With an unsigned char it stays 255. Four such escapes
    // have width 32 and give -1 in both cases.
    const std::uint64_t top = std::uint64_t{1} << (width - 1);
    if (!isUnsigned && (result & top))
        result |= ~((top << 1) - 1);
    constant.bits = result;
    constant.isUnsigned = isUnsigned;
    return constant;
}

} // namespace znl
