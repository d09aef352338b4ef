// Number and character literals: bases, wrapping, suffixes, escapes and what they refuse.
#include "preprocess/literals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace znl {
namespace {

// Drives readLiteral through a table of numbers and a table of characters, with expectCase judging
// each row. A row that reads gives the value and the text left over, so the returned pointer is
// checked as well as the number. A refused row must return null and leave the caller's value
// alone.
struct LiteralCase {
    const char* text;
    bool reads;
    std::int32_t value; ///< when it reads
    const char* rest;   ///< what follows the literal, when it reads
};

// Values keep their low 32 bits and are read as signed: 4294967295 is 0xFFFFFFFF, hence -1. A
// stray digit, letter or underscore refuses the whole literal, as in 08 or 12a, while a space or
// punctuation just ends it.
const LiteralCase kNumberCases[] = {
    {"0", true, 0, ""},
    {"42", true, 42, ""},
    {"010", true, 8, ""},
    {"0x1F", true, 31, ""},
    {"0XaB", true, 0xAB, ""},
    {"10UL", true, 10, ""},
    {"10lu", true, 10, ""},
    {"7u)", true, 7, ")"},
    {"12 + 1", true, 12, " + 1"},
    {"1.5", true, 1, ".5"},
    {"-5", true, -5, ""},  // define strings may carry a sign
    {"+5;", true, 5, ";"},
    {"4294967295", true, -1, ""},
    {"4294967296", true, 0, ""}, // wraps in 32 bits
    {"2147483648", true, INT32_MIN, ""},
    {"0xFFFFFFFF", true, -1, ""},
    {"08", false, 0, nullptr},
    {"019", false, 0, nullptr},
    {"12a", false, 0, nullptr},
    {"0x1g", false, 0, nullptr},
    {"12_", false, 0, nullptr},
    {"10uu", false, 0, nullptr},
    {"10ll", false, 0, nullptr},
    {"10u5", false, 0, nullptr},
    {"0x", false, 0, nullptr},
    {"-", false, 0, nullptr}, // a sign alone is no number
    {"u", false, 0, nullptr},
};

// A byte from 0x80 up is sign-extended: 0xE9 is 233, and 233 - 256 is -23.
const LiteralCase kCharacterCases[] = {
    {"'A'", true, 65, ""},
    {"'A' + 1", true, 65, " + 1"},
    {"'\\n'", true, 10, ""},
    {"'\\r'", true, 13, ""},
    {"'\\t'", true, 9, ""},
    {"'\\b'", true, 8, ""},
    {"'\\\\'", true, '\\', ""},
    {"'\\''", true, '\'', ""},
    {"'\\x41'", true, 65, ""},
    {"'\\X7f'", true, 127, ""},
    {"'\\012'", true, 10, ""}, // octal after a leading 0
    {"'\\12'", true, 12, ""},  // decimal otherwise
    {"'\\0'", true, 0, ""},
    {"'\xe9'", true, -23, ""}, // 0x80-0xFF are negative
    {"'\"'", true, '"', ""},
    {"'\\a'", false, 0, nullptr},
    {"'\\\"'", false, 0, nullptr},
    {"'\\u'", false, 0, nullptr},
    {"'\\x'", false, 0, nullptr},
    {"'ab'", false, 0, nullptr},
    {"'A", false, 0, nullptr},
    {"'", false, 0, nullptr},
    {"'\\", false, 0, nullptr},
};

void expectCase(const LiteralCase& c) {
    SCOPED_TRACE(c.text);
    // No row expects 12345, so a store by a refused literal shows.
    std::int32_t value = 12345;
    const char* end = readLiteral(c.text, &value);
    if (!c.reads) {
        EXPECT_EQ(end, nullptr);
        EXPECT_EQ(value, 12345) << "a refused literal stores nothing";
        return;
    }
    // A null end must not reach the string comparison. The assertion leaves just this helper, so
    // the remaining rows are still tried.
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(value, c.value);
    EXPECT_STREQ(end, c.rest);
}

TEST(Literals, NumberLiterals) {
    for (const LiteralCase& c : kNumberCases)
        expectCase(c);
}

TEST(Literals, CharacterLiterals) {
    for (const LiteralCase& c : kCharacterCases)
        expectCase(c);
}

} // namespace
} // namespace znl
