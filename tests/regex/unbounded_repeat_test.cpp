// `*`, `\+` and `\{m,\}` repeat as often as the line allows, however long it is, through the wide
// searches and through the 16-bit ones (up to the longest line those address); explicit counts keep
// their most, and a repeated group on a very long line stays under the bound on backtracking.
#include "regex/library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using znl::REGULAR_EXPRESSION;

struct Expression {
    explicit Expression(const char* pattern) : re(RECreate(pattern, 1)) {}
    ~Expression() { REDelete(re); }
    REGULAR_EXPRESSION* re;
};

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

constexpr std::size_t kNarrowLongest = 65535;

struct RepeatCase {
    const char* name;
    const char* pattern;
    std::string line;
    bool shortest;
    std::size_t start; ///< of the match
    std::size_t end;
};

class UnboundedRepeats : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(UnboundedRepeats, MatchAsFarAsTheLineGoes) {
    const RepeatCase& c = GetParam();
    Expression e(c.pattern);
    ASSERT_EQ(REParsed(e.re), 1) << c.pattern;
    e.re->shortestMatch = c.shortest ? 1 : 0;
    const std::string& line = c.line;
    std::size_t start = 0;
    std::size_t end = 0;
    ASSERT_EQ(RESearchLineWide(e.re, line.data(), line.size(), 0, &start, &end), 1) << c.pattern;
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(REMatchLineWide(e.re, line.data(), line.size()), 1);
    // Backward from the match's last character the same match is the nearest.
    ASSERT_EQ(RESearchLineBackwardWide(e.re, line.data(), line.size(), c.end - 1, &start, &end), 1);
    EXPECT_EQ(end, c.end);

    const char* narrowStart = nullptr;
    const char* narrowEnd = nullptr;
    const int narrow = RESearchLine(e.re, line.c_str(), 0, &narrowStart, &narrowEnd);
    if (line.size() > kNarrowLongest) {
        EXPECT_EQ(narrow, 0);
        EXPECT_STREQ(REGetErrorMessage(e.re), "The line is too long for this search.");
        return;
    }
    ASSERT_EQ(narrow, 1) << c.pattern;
    EXPECT_EQ(static_cast<std::size_t>(narrowStart - line.c_str()), c.start);
    EXPECT_EQ(static_cast<std::size_t>(narrowEnd - line.c_str()), c.end);
    EXPECT_EQ(REMatchLine(e.re, line.c_str()), 1);
}

const std::string kFooBar = "foo" + std::string(1000, '-') + "bar";

INSTANTIATE_TEST_SUITE_P(
    Lines, UnboundedRepeats,
    ::testing::Values(
        RepeatCase{"WholeLineOf300", "^.*$", std::string(300, 'x'), false, 0, 300},
        RepeatCase{"WholeLineOf100000", "^.*$", std::string(100000, 'x'), false, 0, 100000},
        RepeatCase{"WholeLineOf10000000", "^.*$", std::string(10000000, 'x'), false, 0, 10000000},
        RepeatCase{"StarOn300", "a*", std::string(300, 'a'), false, 0, 300},
        RepeatCase{"StarOn100000", "a*", std::string(100000, 'a'), false, 0, 100000},
        RepeatCase{"ApartBy1000", "foo.*bar", kFooBar + std::string(500, '-'), false, 0, kFooBar.size()},
        RepeatCase{"ApartBy1000Shortest", "foo.*bar", kFooBar + "bar", true, 0, kFooBar.size()},
        RepeatCase{"LastOfManyFollowers", "x.*y", "x" + repeated("y-", 5000), false, 0, 10000},
        RepeatCase{"Plus", "xa\\+y", "x" + std::string(300, 'a') + "y", false, 0, 302},
        RepeatCase{"AtLeastTwo", "a\\{2,\\}b", std::string(300, 'a') + "b", false, 0, 301},
        RepeatCase{"ClassBeforeLiteral", "[a-z]*end", std::string(100000, 'q') + "end", false, 0, 100003},
        RepeatCase{"ShortestStillReaches", "a*b", std::string(300, 'a') + "b", true, 0, 301},
        // Explicit counts keep their most of 255.
        RepeatCase{"ExplicitMost", "a\\{2,255\\}b", std::string(300, 'a') + "b", false, 45, 301},
        RepeatCase{"GroupStar", "\\(ab\\)*$", repeated("ab", 300), false, 0, 600},
        RepeatCase{"GroupAtLeastTwo", "\\(ab\\)\\{2,\\}", repeated("ab", 50000), false, 0, 100000}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

TEST(UnboundedRepeats, AGroupRepeatedOverAVeryLongLineIsTooComplex) {
    // Each repetition of a group is a choice to come back to, so the work has its bound.
    Expression e("\\(ab\\)*$");
    const std::string line = repeated("ab", 5000000);
    EXPECT_EQ(REMatchLineWide(e.re, line.data(), line.size()), -1);
    EXPECT_STREQ(REGetErrorMessage(e.re), "The pattern is too complex for this line.");
}

TEST(UnboundedRepeats, EmptyLinesStillMatchNothing) {
    for (const char* pattern : {"a*", ".*", "^.*$", "\\(ab\\)*", "x\\{0,\\}"}) {
        Expression e(pattern);
        std::size_t start = 0;
        std::size_t end = 0;
        EXPECT_EQ(RESearchLineWide(e.re, "", 0, 0, &start, &end), 0) << pattern;
        EXPECT_EQ(REMatchLine(e.re, ""), 0) << pattern;
    }
}

TEST(UnboundedRepeats, ManyStartsBeforeARunStayCorrect) {
    // Every x starts a run to the line's end; the rest fails at the same places for each, which
    // the later starts pass over at once. The one y far behind the last x is still found.
    const std::string failing = repeated("x-", 50000);
    for (const std::string& line : {failing, failing + "y", "y" + failing}) {
        Expression e("x.*y");
        std::size_t start = 0;
        std::size_t end = 0;
        const int found = RESearchLineWide(e.re, line.data(), line.size(), 0, &start, &end);
        const bool expected = line.back() == 'y';
        ASSERT_EQ(found, expected ? 1 : 0);
        if (expected) {
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, line.size());
        }
        // Shortest, the leftmost start still wins, and only the one y ends a match.
        e.re->shortestMatch = 1;
        ASSERT_EQ(RESearchLineWide(e.re, line.data(), line.size(), 0, &start, &end), expected ? 1 : 0);
        if (expected) {
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, line.size());
        }
    }
}

} // namespace
