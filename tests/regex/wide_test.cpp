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

// Owns one library expression for the length of a test, also one whose pattern did not parse. A
// copy would delete the same expression twice, so the tests hand on only `re`.
struct Expression {
    Expression(const char* pattern, int regularExpression) : re(RECreate(pattern, regularExpression)) {}
    ~Expression() { REDelete(re); }
    REGULAR_EXPRESSION* re;
};

// The parameter is the line's length. It has to be at least 6, because the filler takes length - 6
// characters and the subtraction is unsigned.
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
    // The offsets count back from the line's end. `n[^n]\{2\}d` matches "need" and so stops 2
    // before it; `e\>` matches only the last e, the one with no word character behind it.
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

// The buffer goes on behind `length`, so a search that ran past it would find "needle". The escape
// `\0` stops at the c, which is no octal digit, and so stands for a single NUL byte.
TEST(WideFace, LineEndsAtItsLengthAndMayHoldNulBytes) {
    const char buffer[] = "ab\0cd|needle";
    const std::size_t length = 5; // "ab\0cd"
    struct Case {
        const char* pattern;
        int found;
        std::size_t start;
        std::size_t end;
    };
    // The dot and a negated class take the NUL byte, `[a-z]` does not. For `\<cd\>` the NUL in
    // front and the given length behind both bound the word. A plain | is a literal here, so "cd|"
    // would need the character just outside the line.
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
    // The 7 is a mark that has to survive the calls with a null expression. `start` is passed once
    // for the match's start and once for its end, with null for the other.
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
    // Start 1 on a line of length 1 leaves nothing to search. The backward search instead takes 99
    // as the last character and finds the a at 1.
    EXPECT_EQ(RESearchLineWide(good.re, "a", 1, 1, &start, nullptr), 0);
    EXPECT_EQ(RESearchLineBackwardWide(good.re, "xa", 2, 99, &start, nullptr), 1);
    EXPECT_EQ(start, 1u);
}

// A length of 70000 does not fit in 16 bits and would be cut to 4464. The `&` stands for the whole
// match, so the replacement has 70002 characters. It is given back through REDeleteReplaceString
// while `e` still exists.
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

// The limit is 65535 characters: the first line matches on its last one, and one more makes each
// search answer 0. The message tells this 0 from an ordinary failure to match. The backward search
// refuses too, although it starts at 0.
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

/// The numbers of the lines of `text` that hold a match, one line at a time.
std::vector<int> matchingLinesOneByOne(REGULAR_EXPRESSION* re, const std::string& text) {
    std::vector<int> lines;
    int number = 0;
    for (std::size_t start = 0; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        // A line that is too complex answers -1 and is left out, just as one without a match.
        if (REMatchLineWide(re, text.data() + start, end - start) == 1)
            lines.push_back(number);
        start = end + 1;
    }
    return lines;
}

/// The same, searching only the lines around the candidates the library names.
std::vector<int> matchingLinesByCandidates(REGULAR_EXPRESSION* re, const std::string& text) {
    std::vector<int> lines;
    int number = 0;
    std::size_t lineStart = 0; // the start of line `number`
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t candidate = REFindCandidateWide(re, text.data(), text.size(), from);
        if (candidate >= text.size())
            break;
        // Moves on to the line that holds the candidate, counting the line feeds before it. In
        // "a\nb\nc" with candidate 4, the feeds at 1 and 3 make `number` 2 and `lineStart` 4. With
        // no feed left, npos is the largest value and ends the loop.
        for (std::size_t newline; (newline = text.find('\n', lineStart)) < candidate; lineStart = newline + 1)
            ++number;
        std::size_t end = text.find('\n', candidate);
        end = end == std::string::npos ? text.size() : end;
        if (REMatchLineWide(re, text.data() + lineStart, end - lineStart) == 1)
            lines.push_back(number);
        from = end + 1;
        lineStart = from;
        ++number;
    }
    return lines;
}

// The library may name lines without a match, since each one is searched before it counts, but a
// matching line that it passes over makes the two lists differ.
TEST(WideFace, CandidatesInABlockFindEveryMatchingLine) {
    std::string text;
    const char* const pieces[] = {"#include <stdio.h>", "int main(void)", "  return 0;", "", "#define X 1",
                                  "uint32_t x; int64_t y;", "while (x) do_it();", "Define", "  #include", "a\tb"};
    // 7 and 10 share no factor, so ten lines run through all the pieces. The suffix is missing on
    // every third line, so each piece comes both with and without it.
    for (int i = 0; i < 400; ++i)
        text += std::string(pieces[(i * 7) % 10]) + (i % 3 ? " x" : "") + "\n";
    text += "int64_t last"; // no newline behind the last line
    const struct {
        const char* pattern;
        bool ignoreCase;
    } cases[] = {{"^#include", false}, {"^ *return", false}, {"uint32_t\\|int64_t", false}, {"define", true},
                 {"\\<\\(while\\|int\\)\\>", false}, {"^", false}, {"x*", false}, {"$", false},
                 {"^\\(#\\|  \\)", false}, {"t$", false}, {"[0-9]\\{1,\\}", false}, {"i.t", false},
                 {"^$", false}, {"\\(.\\)\\1", false}, {"last", false}, {"^int64", false},
                 {"[^q]*;", false}, {" *(", false}, {"[a-z]*)", true}};
    for (const auto& c : cases) {
        Expression e(c.pattern, 1);
        RESetCaseSensitive(e.re, c.ignoreCase ? 0 : 1);
        EXPECT_EQ(matchingLinesByCandidates(e.re, text), matchingLinesOneByOne(e.re, text)) << c.pattern;
    }
    EXPECT_EQ(REFindCandidateWide(nullptr, text.data(), text.size(), 0), text.size());
    Expression bad("\\(", 1);
    EXPECT_EQ(REFindCandidateWide(bad.re, text.data(), text.size(), 0), text.size());
}

TEST(WideFace, CandidateStopsAtALineThePatternIsTooComplexFor) {
    // The repeated group can split the 40 a's in a great many ways, and each of them fails because
    // an x stands between the b and the line's end.
    const std::string hard = std::string(40, 'a') + "bx";
    const std::string text = "b\n" + hard + "\nab";
    Expression e("\\(a*\\)*b$", 1);
    const std::size_t candidate = REFindCandidateWide(e.re, text.data(), text.size(), 0);
    EXPECT_EQ(candidate, 0u); // "b" matches
    // The hard line takes offsets 2 to 43, with its line feed at 44 and "ab" at 45. The candidate
    // has to lie inside it although no match was found there; passing over the line would hide the
    // -1 that the line search gives.
    const std::size_t next = REFindCandidateWide(e.re, text.data(), text.size(), 2);
    ASSERT_GE(next, 2u);
    ASSERT_LT(next, 2 + hard.size());
    EXPECT_EQ(REMatchLineWide(e.re, text.data() + 2, hard.size()), -1);
    EXPECT_STREQ(REGetErrorMessage(e.re), "The pattern is too complex for this line.");
    EXPECT_EQ(REFindCandidateWide(e.re, text.data(), text.size(), 3 + hard.size()), 3 + hard.size());
}

/// The lines of `text` that hold a match as (start, end) without their line ends, found with
/// `REFindLineWide`; -1 answers as (start, end) with the start negated and less one.
std::vector<std::pair<long, long>> linesFound(REGULAR_EXPRESSION* re, const std::string& text, int flags) {
    std::vector<std::pair<long, long>> lines;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t lineStart = 0;
        std::size_t lineEnd = 0;
        const int answer = REFindLineWide(re, text.data(), text.size(), from, flags, &lineStart, &lineEnd);
        if (answer == 0)
            break;
        // Keeps an undecided line apart from a found one even at offset 0: start 0 becomes -1,
        // start 3 becomes -4.
        lines.emplace_back(answer > 0 ? static_cast<long>(lineStart) : -1 - static_cast<long>(lineStart),
                           static_cast<long>(lineEnd));
        // The line's end may lie before a CR, so the search for the line feed begins there and
        // passes over it.
        const std::size_t feed = text.find('\n', lineEnd);
        from = feed == std::string::npos ? text.size() : feed + 1;
    }
    return lines;
}

/// The same line by line, each line ending before its '\n' and, for CRLF lines, before the CR in
/// front of it.
std::vector<std::pair<long, long>> linesOneByOne(REGULAR_EXPRESSION* re, const std::string& text, bool crlf) {
    std::vector<std::pair<long, long>> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        std::size_t end = feed == std::string::npos ? text.size() : feed;
        // Takes off one CR, and only where a line feed follows. On an empty line `end > start`
        // keeps the test from looking at a character before the line.
        if (crlf && feed != std::string::npos && end > start && text[end - 1] == '\r')
            --end;
        const int answer = REMatchLineWide(re, text.data() + start, end - start);
        if (answer != 0)
            lines.emplace_back(answer > 0 ? static_cast<long>(start) : -1 - static_cast<long>(start),
                               static_cast<long>(end));
        start = feed == std::string::npos ? text.size() : feed + 1;
    }
    return lines;
}

TEST(WideFace, LinesOfABlockWithLfAndCrlfLineEnds) {
    std::string text;
    const char* const pieces[] = {"int z;", "#define X 1", "", "a\rb;", "uint32_t x; int64_t y;", "int y; ",
                                  "while (x) do_it();", "x\r", "Define"};
    const char* const ends[] = {"\n", "\r\n", "\r\r\n"};
    for (int i = 0; i < 300; ++i)
        text += std::string(pieces[(i * 7) % 9]) + ends[(i * 5) % 3];
    text += "int w;\r"; // the last line keeps its CR: no line feed follows it
    const struct {
        const char* pattern;
        bool ignoreCase;
    } cases[] = {{"^int [a-z]*;$", false}, {";$", false}, {";.$", false}, {".$", false}, {"[^a-z;]$", false},
                 {"\\<x\\>", false}, {"^#define", false}, {"uint32_t\\|int64_t", false}, {"define", true},
                 {"a.b", false}, {"x*", false}, {"^", false}, {"[0-9]\\{1,\\}", false}, {"\\(.\\)\\1", false},
                 {"\r", false}, {"b;$", false}};
    for (const auto& c : cases) {
        Expression e(c.pattern, 1);
        RESetCaseSensitive(e.re, c.ignoreCase ? 0 : 1);
        EXPECT_EQ(linesFound(e.re, text, znl::regex::kCrLfLines), linesOneByOne(e.re, text, true)) << c.pattern;
        EXPECT_EQ(linesFound(e.re, text, 0), linesOneByOne(e.re, text, false)) << c.pattern;
    }
    Expression dollar("^int [a-z]*;$", 1);
    std::size_t lineStart = 99;
    std::size_t lineEnd = 99;
    const std::string crlf = "int z;\r\n";
    EXPECT_EQ(REFindLineWide(dollar.re, crlf.data(), crlf.size(), 0, znl::regex::kCrLfLines, &lineStart, &lineEnd), 1);
    EXPECT_EQ(lineStart, 0u);
    EXPECT_EQ(lineEnd, 6u);
    // Without the flag the CR is the line's last character, so `;$` no longer matches. Null is
    // accepted for both results.
    EXPECT_EQ(REFindLineWide(dollar.re, crlf.data(), crlf.size(), 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(REFindLineWide(nullptr, crlf.data(), crlf.size(), 0, 0, nullptr, nullptr), 0);
    Expression bad("\\(", 1);
    EXPECT_EQ(REFindLineWide(bad.re, crlf.data(), crlf.size(), 0, 0, nullptr, nullptr), -1);
}

TEST(WideFace, LineFoundIsOneThePatternIsTooComplexFor) {
    const std::string hard = std::string(40, 'a') + "bx";
    const std::string text = "b\r\n" + hard + "\r\nab\r\n";
    Expression e("\\(a*\\)*b$", 1);
    // The hard line runs from 3 to 45 and shows as -4, that is -1 - 3; "ab" runs from 47 to 49.
    // Its place in the list shows that the search can go on behind a line it could not decide.
    EXPECT_EQ(linesFound(e.re, text, znl::regex::kCrLfLines),
              (std::vector<std::pair<long, long>>{{0, 1}, {-4, 3 + static_cast<long>(hard.size())},
                                                  {5 + static_cast<long>(hard.size()), 7 + static_cast<long>(hard.size())}}));
    std::size_t lineStart = 0;
    std::size_t lineEnd = 0;
    EXPECT_EQ(REFindLineWide(e.re, text.data(), text.size(), 3, znl::regex::kCrLfLines, &lineStart, &lineEnd), -1);
    EXPECT_STREQ(REGetErrorMessage(e.re), "The pattern is too complex for this line.");
}

TEST(WideFace, ThreadsSearchSideBySide) {
    // Each thread has its own expression; no thread sees another's operation as "Busy!".
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&wrong, t] {
            // For t = 2 the pattern is `x\(2\+\)y` and the line is "..x222y", matched from 2 to 7.
            // Digit and length differ for each thread, so a result mixed up between threads would
            // give a wrong end or no match.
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
    // The threads use `wrong` by reference, so they have to be joined before it is read or goes
    // out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
