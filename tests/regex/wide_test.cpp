// The wide face: lines of any length as (pointer, length), NUL bytes inside a line, the 16-bit
// face's refusal of lines it cannot address, and searches side by side on several threads.
#include "regex/library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using znl::REGULAR_EXPRESSION;

struct Expression {
    Expression(const char* pattern, int regularExpression) : re(RECreate(pattern, regularExpression)) {}
    ~Expression() { REDelete(re); }
    REGULAR_EXPRESSION* re;
};

class LongLines : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongLines, FindTheMatchAtTheEnd) {
    // The match sits at the very end, behind a filler that almost matches, so nothing may be cut.
    const std::size_t length = GetParam();
    std::string line(length - 6, 'n');
    line += "needle";
    struct Case {
        const char* pattern;
        int regularExpression;
        std::size_t startFromEnd;
        std::size_t endFromEnd;
    };
    for (const Case& c : {Case{"needle", 0, 6, 0}, Case{"ne\\+dle$", 1, 6, 0}, Case{"n[^n]\\{2\\}d", 1, 6, 2},
                          Case{"e\\>", 1, 1, 0}}) {
        Expression e(c.pattern, c.regularExpression);
        std::size_t start = 0;
        std::size_t end = 0;
        ASSERT_EQ(REMatchLineWide(e.re, line.data(), line.size()), 1) << c.pattern << " on " << length;
        ASSERT_EQ(RESearchLineWide(e.re, line.data(), line.size(), 0, &start, &end), 1) << c.pattern;
        EXPECT_EQ(start, length - c.startFromEnd) << c.pattern;
        EXPECT_EQ(end, length - c.endFromEnd) << c.pattern;
        ASSERT_EQ(RESearchLineBackwardWide(e.re, line.data(), line.size(), length - 1, &start, &end), 1) << c.pattern;
        EXPECT_EQ(start, length - c.startFromEnd) << c.pattern;
        EXPECT_EQ(RESearchLineWide(e.re, line.data(), line.size(), start + 1, &start, &end), 0) << c.pattern;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongLines,
                         ::testing::Values(std::size_t{511}, std::size_t{512}, std::size_t{513}, std::size_t{100000},
                                           std::size_t{10000000}));

TEST(WideFace, LineEndsAtItsLengthAndMayHoldNulBytes) {
    const char buffer[] = "ab\0cd|needle";
    const std::size_t length = 5; // "ab\0cd"
    struct Case {
        const char* pattern;
        int found;
        std::size_t start;
        std::size_t end;
    };
    for (const Case& c : {Case{"cd", 1, 3, 5}, Case{"b.c", 1, 1, 4}, Case{"b[^x]c", 1, 1, 4}, Case{"b[a-z]c", 0, 0, 0},
                          Case{"d$", 1, 4, 5}, Case{"needle", 0, 0, 0}, Case{"cd|", 0, 0, 0}, Case{"\\<cd\\>", 1, 3, 5}}) {
        Expression e(c.pattern, 1);
        std::size_t start = 0;
        std::size_t end = 0;
        ASSERT_EQ(RESearchLineWide(e.re, buffer, length, 0, &start, &end), c.found) << c.pattern;
        if (c.found) {
            EXPECT_EQ(start, c.start) << c.pattern;
            EXPECT_EQ(end, c.end) << c.pattern;
        }
    }
}

TEST(WideFace, NullAndUnparsedExpressions) {
    std::size_t start = 7;
    EXPECT_EQ(REMatchLineWide(nullptr, "a", 1), 0);
    EXPECT_EQ(RESearchLineWide(nullptr, "a", 1, 0, &start, nullptr), 0);
    EXPECT_EQ(RESearchLineBackwardWide(nullptr, "a", 1, 0, nullptr, &start), 0);
    EXPECT_EQ(start, 7u);
    Expression bad("[z-a]", 1);
    EXPECT_EQ(REMatchLineWide(bad.re, "a", 1), -1);
    EXPECT_STREQ(REGetErrorMessage(bad.re), "Not initialized!");
    Expression good("a", 1);
    EXPECT_EQ(REMatchLineWide(good.re, nullptr, 5), 0);
    EXPECT_EQ(RESearchLineWide(good.re, "a", 1, 1, &start, nullptr), 0);
    EXPECT_EQ(RESearchLineBackwardWide(good.re, "xa", 2, 99, &start, nullptr), 1);
    EXPECT_EQ(start, 1u);
}

TEST(WideFace, ReplacementHoldsAMatchLongerThanSixteenBits) {
    const std::string text(70000, 'q');
    Expression e(text.c_str(), 0);
    const std::string line = "<" + text + ">";
    std::size_t start = 0;
    std::size_t end = 0;
    ASSERT_EQ(RESearchLineWide(e.re, line.data(), line.size(), 0, &start, &end), 1);
    EXPECT_EQ(end - start, 70000u);
    char* replacement = RECreateReplaceString(e.re, "[&]");
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(std::string(replacement), "[" + text + "]");
    REDeleteReplaceString(e.re, replacement);
}

TEST(NarrowFace, RefusesALineItCannotAddress) {
    Expression e("b", 1);
    std::string line(65535, 'a');
    line.back() = 'b';
    const char* start = nullptr;
    const char* end = nullptr;
    EXPECT_EQ(REMatchLine(e.re, line.c_str()), 1);
    line += 'b';
    EXPECT_EQ(REMatchLine(e.re, line.c_str()), 0);
    EXPECT_STREQ(REGetErrorMessage(e.re), "The line is too long for this search.");
    EXPECT_EQ(RESearchLine(e.re, line.c_str(), 0, &start, &end), 0);
    EXPECT_STREQ(REGetErrorMessage(e.re), "The line is too long for this search.");
    EXPECT_EQ(RESearchLineBackward(e.re, line.c_str(), 0, &start, &end), 0);
    EXPECT_STREQ(REGetErrorMessage(e.re), "The line is too long for this search.");
    // The next search of a line it can address clears the message.
    EXPECT_EQ(REMatchLine(e.re, "ab"), 1);
    EXPECT_EQ(REGetErrorMessage(e.re), nullptr);
}

TEST(WideFace, ThreadsSearchSideBySide) {
    // Each thread has its own expression; no thread sees another's operation as "Busy!".
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&wrong, t] {
            const std::string pattern = "x\\(" + std::to_string(t) + "\\+\\)y";
            Expression e(pattern.c_str(), 1);
            const std::string line = "..x" + std::string(static_cast<std::size_t>(t + 1), static_cast<char>('0' + t)) + "y";
            for (int i = 0; i < 20000; ++i) {
                std::size_t start = 0;
                std::size_t end = 0;
                if (RESearchLineWide(e.re, line.data(), line.size(), 0, &start, &end) != 1 || start != 2 ||
                    end != line.size())
                    ++wrong;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
