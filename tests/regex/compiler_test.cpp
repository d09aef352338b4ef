// Compiling patterns: the atom lists of valid patterns, and every message with its position.
#include "platform/core/memory.h"
#include "regex/regular_expression.h"

#include <gtest/gtest.h>

#include <string>

namespace znl {
namespace {

// Goes through unsigned char first, so bytes from 0x80 up, which a signed char may hold as
// negative values, compare and print as 128 to 255. Bytes outside 0x20 to 0x7E become "\x"
// followed by the value in decimal, not hex: 0xE9 gives "\x233".
std::string rangeText(signed char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F ? std::string(1, static_cast<char>(u)) : "\\x" + std::to_string(u);
}

/// One line per atom: kind, value and counts, so a table row shows the whole compiled form.
std::string dump(const RE_ATOM* atom) {
    std::string out;
    for (; atom; atom = atom->next) {
        if (!out.empty())
            out += ' ';
        // There is no default case: a kind not listed here would show only its counts and width,
        // so a new kind needs its own case to be recognisable in the tables.
        switch (atom->kind) {
        case ATOM_ANY: out += "ANY"; break;
        case ATOM_CHAR: out += "CHAR(" + rangeText(static_cast<signed char>(atom->value.character)) + ")"; break;
        // Ranges come out in list order, separated by commas, and a range whose ends are equal
        // prints as one character. A class without ranges prints as "CLASS()", or "CLASS(^)" when
        // negated, as the "[]x[^]" row expects.
        case ATOM_CLASS: {
            out += atom->value.characterClass->negated ? "CLASS(^" : "CLASS(";
            for (const RE_RANGE* r = atom->value.characterClass->ranges; r; r = r->next)
                out += rangeText(r->low) + (r->low == r->high ? "" : "-" + rangeText(r->high)) + (r->next ? "," : "");
            out += ")";
            break;
        }
        case ATOM_LINE_START: out += "^"; break;
        case ATOM_LINE_END: out += "$"; break;
        case ATOM_WORD_START: out += "<"; break;
        case ATOM_WORD_END: out += ">"; break;
        case ATOM_SUBEXPR_OPEN: out += "(" + std::to_string(atom->value.subexpr); break;
        case ATOM_SUBEXPR_CLOSE: out += ")" + std::to_string(atom->value.subexpr); break;
        case ATOM_TEXT: out += "TEXT(" + std::string(atom->value.text) + ")"; break;
        case ATOM_ALTERNATIVE: out += "|"; break;
        case ATOM_BACKREFERENCE: out += "\\" + std::to_string(atom->value.subexpr); break;
        }
        // Counts appear only when they differ from exactly one. `unbounded` is tested first
        // because it, not a special `max`, marks an open end: "b\{2,\}" prints {2,} while
        // "a\{2,255\}" prints {2,255}.
        if (atom->unbounded)
            out += "{" + std::to_string(atom->min) + ",}";
        else if (atom->min != 1 || atom->max != 1)
            out += "{" + std::to_string(atom->min) + "," + std::to_string(atom->max) + "}";
        // The width is that of one repetition, so "a\{3\}" still ends in /1. The tables expect 0
        // for anchors, subexpression marks, alternatives and back-references, and the text length
        // for TEXT.
        out += "/" + std::to_string(atom->width);
    }
    return out;
}

// `regularExpression` is 1 to parse the pattern and 0 to take it literally, where "[(*" becomes a
// single TEXT atom. `atoms` is the exact string that dump() must return.
struct CompileCase {
    const char* pattern;
    int regularExpression;
    const char* atoms;
};

class CompileTable : public ::testing::TestWithParam<CompileCase> {};

TEST_P(CompileTable, BuildsTheAtomList) {
    const CompileCase& c = GetParam();
    REGULAR_EXPRESSION re(c.pattern, c.regularExpression);
    // Stops the test here on a failed compile and shows the compiler's message, instead of going
    // on to compare an empty dump.
    ASSERT_NE(re.atoms, nullptr) << re.errorMessage;
    EXPECT_EQ(re.errorMessage, nullptr);
    EXPECT_EQ(re.errorPosition, nullptr);
    EXPECT_EQ(re.caseSensitive, 1);
    EXPECT_EQ(re.shortestMatch, 0);
    EXPECT_EQ(dump(re.atoms), c.atoms);
}

// A repeat after a subexpression is stored on its closing atom, so "\(ab\)*" puts {0,} on ")1" and
// leaves the opening atom plain. In a class, "]" right after "[" or "[^" closes it at once and is
// not taken as a member.
INSTANTIATE_TEST_SUITE_P(
    Patterns, CompileTable,
    ::testing::Values(
        CompileCase{"ab", 1, "CHAR(a)/1 CHAR(b)/1"},
        CompileCase{"x^y$.", 1, "CHAR(x)/1 ^/0 CHAR(y)/1 $/0 ANY/1"},
        CompileCase{"\\<int\\>", 1, "</0 CHAR(i)/1 CHAR(n)/1 CHAR(t)/1 >/0"},
        CompileCase{"a*b\\+c\\?", 1, "CHAR(a){0,}/1 CHAR(b){1,}/1 CHAR(c){0,1}/1"},
        CompileCase{"a\\{2,255\\}", 1, "CHAR(a){2,255}/1"}, // an explicit most stays one
        CompileCase{"a\\{3\\}b\\{2,\\}c\\{0,4\\}d\\{255\\}", 1,
                    "CHAR(a){3,3}/1 CHAR(b){2,}/1 CHAR(c){0,4}/1 CHAR(d){255,255}/1"},
        CompileCase{"\\$\\*\\-\\.\\[\\]\\^\\\\", 1, "CHAR($)/1 CHAR(*)/1 CHAR(-)/1 CHAR(.)/1 CHAR([)/1 CHAR(])/1 "
                                                   "CHAR(^)/1 CHAR(\\)/1"},
        CompileCase{"\\b\\t", 1, "CHAR(\\x8)/1 CHAR(\\x9)/1"},
        CompileCase{"[]x[^]", 1, "CLASS()/1 CHAR(x)/1 CLASS(^)/1"},
        CompileCase{"[^a-cx\\]\\-]*", 1, "CLASS(^a-c,x,],-){0,}/1"},
        CompileCase{"[\xe9-a]", 1, "CLASS(\\x233-a)/1"}, // 0xE9 orders before 'a' as a signed character
        CompileCase{"[a^]", 1, "CLASS(a,^)/1"},
        CompileCase{"\\(a\\)\\(b*\\)c\\(d\\)", 1, "(1/0 CHAR(a)/1 )1/0 (2/0 CHAR(b){0,}/1 )2/0 CHAR(c)/1 (3/0 "
                                                  "CHAR(d)/1 )3/0"},
        // Beyond the classic syntax: alternatives, subexpression repeats, nesting, back-references.
        CompileCase{"a\\|b", 1, "CHAR(a)/1 |/0 CHAR(b)/1"},
        CompileCase{"\\|", 1, "|/0"},
        CompileCase{"\\(ab\\)*", 1, "(1/0 CHAR(a)/1 CHAR(b)/1 )1{0,}/0"},
        CompileCase{"\\(a\\)\\{2\\}", 1, "(1/0 CHAR(a)/1 )1{2,2}/0"},
        CompileCase{"\\(a\\|b\\)\\{2,3\\}\\1", 1, "(1/0 CHAR(a)/1 |/0 CHAR(b)/1 )1{2,3}/0 \\1/0"},
        CompileCase{"\\(\\(a\\)b\\)\\(c\\)\\2\\3\\+", 1,
                    "(1/0 (2/0 CHAR(a)/1 )2/0 CHAR(b)/1 )1/0 (3/0 CHAR(c)/1 )3/0 \\2/0 \\3{1,}/0"},
        CompileCase{"", 1, "TEXT()/0"},
        CompileCase{"[(*", 0, "TEXT([(*)/3"},
        CompileCase{"a\\{b", 0, "TEXT(a\\{b)/4"},
        CompileCase{"", 0, "TEXT()/0"}));

// Positions count characters of the pattern itself, after C++ escapes are resolved, so "\\(" in a
// row below takes up two.
struct ErrorCase {
    const char* pattern;
    const char* message;
    int position; ///< offset into the pattern, -1 for none
};

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, ReportsMessageAndPosition) {
    const ErrorCase& c = GetParam();
    // The position is compared as a pointer into `c.pattern`, so the expression must report a
    // place in the caller's own string and not in a copy of it.
    REGULAR_EXPRESSION re(c.pattern, 1);
    EXPECT_EQ(re.atoms, nullptr);
    ASSERT_NE(re.errorMessage, nullptr);
    EXPECT_STREQ(re.errorMessage, c.message);
    if (c.position < 0)
        EXPECT_EQ(re.errorPosition, nullptr);
    else
        EXPECT_EQ(re.errorPosition, c.pattern + c.position);
}

// The position depends on the fault. In "a\{256\}" it is 5, the digit that takes the count past
// 255, while in "a\{3,1\}" it is 6, just after the maximum. In a class, a bad first range gets its
// own message, as "[z-a]" does, but a bad later item is reported as a missing "]" at its start:
// "[az-a]" gives 2, the "z". Unpaired delimiters have no position.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ErrorTable,
    ::testing::Values(
        ErrorCase{"*a", "Unexpected * modifier!", 0}, ErrorCase{"a**", "Unexpected * modifier!", 2},
        ErrorCase{"^*", "Unexpected repeat count specifier.", 2},
        ErrorCase{"$\\?", "Unexpected repeat count specifier.", 3},
        ErrorCase{"\\(\\{2\\}a\\)", "Unexpected repeat count specifier.", 7},
        ErrorCase{"a\\|\\?", "Unexpected repeat count specifier.", 5}, ErrorCase{"a\\|*b", "Unexpected repeat count specifier.", 4},
        ErrorCase{"\\<\\+", "Unexpected repeat count specifier.", 4},
        ErrorCase{"a*\\+", "Invalid escape sequence.", 2}, ErrorCase{"\\+a", "Invalid escape sequence.", 0},
        ErrorCase{"a\\{1\\}\\{2\\}", "Invalid escape sequence.", 6},
        ErrorCase{"a\\", "Invalid escape sequence.", 1}, ErrorCase{"\\n", "Invalid escape sequence.", 0},
        ErrorCase{"x\\0", "Invalid escape sequence.", 1}, ErrorCase{"\\}", "Invalid escape sequence.", 0},
        ErrorCase{"\\(\\(a\\)", "Subexpressions delimitors not properly paired.", -1},
        ErrorCase{"a\\)[", "Expecting \"]\".", 4}, // other faults are reported first
        ErrorCase{"\\1", "Invalid back reference.", 0}, ErrorCase{"\\(a\\1\\)", "Invalid back reference.", 3},
        ErrorCase{"\\(a\\)\\2", "Invalid back reference.", 5},
        ErrorCase{"\\(a", "Subexpressions delimitors not properly paired.", -1},
        ErrorCase{"a\\)", "Subexpressions delimitors not properly paired.", -1},
        ErrorCase{"a\\)\\(", "Subexpressions delimitors not properly paired.", -1},
        ErrorCase{"a\\{3,1\\}", "Minimum count is greater than maximum count.", 6},
        ErrorCase{"a\\{,3\\}", "Count value expected.", 3}, ErrorCase{"a\\{", "Count value expected.", 3},
        ErrorCase{"a\\{2", "Expecting \"\\}\".", 4}, ErrorCase{"a\\{2,5x", "Expecting \"\\}\".", 6},
        ErrorCase{"a\\{2\\)", "Expecting \"\\}\".", 4},
        ErrorCase{"a\\{256\\}", "Count value is greater than 255.", 5},
        ErrorCase{"a\\{1,0300\\}", "Count value is greater than 255.", 8},
        ErrorCase{"[z-a]", "First character is greater thatn second character.", 4},
        ErrorCase{"[a-\xe9]", "First character is greater thatn second character.", 4},
        ErrorCase{"[a-]", "Invalid range.", 3}, ErrorCase{"[a-\\q]", "Invalid range.", 3},
        ErrorCase{"[ab-]", "Expecting \"]\".", 2}, ErrorCase{"[az-a]", "Expecting \"]\".", 2},
        ErrorCase{"[a\\q]", "Expecting \"]\".", 2}, ErrorCase{"[\\q]", "Expecting \"]\".", 1},
        ErrorCase{"[-a]", "Expecting \"]\".", 1}, ErrorCase{"[abc", "Expecting \"]\".", 4},
        ErrorCase{"[", "Expecting \"]\".", 1}, ErrorCase{"[a-b-c]", "Expecting \"]\".", 4}));

// Pins the limit from both sides: 256 nested subexpressions compile and 257 do not.
TEST(Compiler, SubexpressionsNestAsDeepAsTheParserHolds) {
    std::string pattern;
    for (int i = 0; i < 256; ++i)
        pattern += "\\(";
    pattern += "a";
    for (int i = 0; i < 256; ++i)
        pattern += "\\)";
    REGULAR_EXPRESSION nested(pattern.c_str(), 1);
    EXPECT_NE(nested.atoms, nullptr) << nested.errorMessage;
    const std::string deeper = "\\(" + pattern + "\\)";
    REGULAR_EXPRESSION tooDeep(deeper.c_str(), 1);
    EXPECT_EQ(tooDeep.atoms, nullptr);
    EXPECT_STREQ(tooDeep.errorMessage, "Subexpressions are nested too deeply.");
    // Each opening takes two characters, so the 257th starts at offset 2 * 256 = 512, and the
    // error points at its backslash.
    EXPECT_EQ(tooDeep.errorPosition, deeper.c_str() + 2 * 256);
}

// The pointer may be null, and the result must be the same single empty TEXT atom that "" gives.
TEST(Compiler, NullPatternCompilesLikeTheEmptyOne) {
    REGULAR_EXPRESSION re(nullptr, 1);
    ASSERT_NE(re.atoms, nullptr);
    EXPECT_EQ(dump(re.atoms), "TEXT()/0");
}

TEST(Compiler, FailedAllocationsLeaveAnUnparsedExpressionAndNoLeak) {
    for (const char* pattern : {"\\(a\\)[b-cx]*y\\{2\\}", "a.*b.*c.*d", "\\(a\\|bc\\)*\\1"}) {
        bool compiled = false;
        // Makes a later allocation request fail on each pass, until a compile finishes before
        // reaching the failing one. If a pattern needs k requests, passes 1 to k must fail and
        // pass k + 1 succeeds, so every allocation on the way is tried as the point of failure.
        for (unsigned long n = 1; !compiled; ++n) {
            // Bounds the loop: a pattern that never compiled would otherwise keep it running
            // forever.
            ASSERT_LT(n, 100u);
            allocation_faults::Scope faults;
            allocation_faults::failRequest(n);
            // Declared after `faults`, so the expression is destroyed first and releases its
            // memory while the scope still exists.
            REGULAR_EXPRESSION re(pattern, 1);
            compiled = re.atoms != nullptr;
            if (!compiled) {
                EXPECT_STREQ(re.errorMessage, "Not enough memory!") << pattern << " request " << n;
                // Running out of memory belongs to no place in the pattern, so the position stays
                // null.
                EXPECT_EQ(re.errorPosition, nullptr);
            }
        }
    }
    // Literal text takes a different path from parsed patterns but allocates too, so failing its
    // very first request must give the same message and no atoms.
    allocation_faults::Scope faults;
    allocation_faults::failRequest(1);
    REGULAR_EXPRESSION literal("abc", 0);
    EXPECT_EQ(literal.atoms, nullptr);
    EXPECT_STREQ(literal.errorMessage, "Not enough memory!");
}

} // namespace
} // namespace znl
