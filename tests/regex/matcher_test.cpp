// Searching lines: forward and backward, longest and shortest, case folding, spans and the operation lock.
#include "regex/library.h"
#include "regex/regular_expression.h"

#include <gtest/gtest.h>

#include <string>

namespace znl {
namespace {

// Bits that can be combined; kExact is the absence of both, a case-sensitive search for the
// longest repetitions. configure() turns them into the two fields of the expression.
enum Flags { kExact = 0, kIgnoreCase = 1, kShortest = 2 };

// One row of the tables below. The last two members have defaults, so most rows stop at matchEnd,
// but a literal row has to write out subexprs to reach regularExpression. The row keeps bare
// pointers, so its texts must live as long as the tests.
struct SearchCase {
    const char* pattern;
    int flags;
    const char* line;
    // For a forward search the first position where a match may begin; for a backward one the
    // index the search goes back from, which may lie beyond the line.
    int start;
    int found; ///< 1: a match at [matchStart, matchEnd)
    int matchStart;
    int matchEnd;
    const char* subexprs = ""; ///< "start+length" of spans 1..subexprCount, space-separated
    // 1 parses the pattern as an expression, 0 takes it as literal text.
    int regularExpression = 1;
};

// Leaves out span 0, the whole match, which expectSearch() checks by itself. line must be the very
// pointer that was searched, since the spans point into it.
std::string subexprText(const REGULAR_EXPRESSION& re, const char* line) {
    std::string out;
    for (int k = 1; k <= re.subexprCount; ++k) {
        // The separator goes before each entry but the first, so no space trails and the text can
        // equal the one in the row: spans 3+1 and 4+2 give "3+1 4+2".
        out += k > 1 ? " " : "";
        // A subexpression the matching path did not pass (another alternative) has no span.
        out += re.spans[k].start ? std::to_string(re.spans[k].start - line) + "+" + std::to_string(re.spans[k].length)
                                 : "-";
    }
    return out;
}

// Must run before the search, which takes the flags over when it opens its operation. Ignoring
// case is the zero value of caseSensitive, hence the reversed choice.
REGULAR_EXPRESSION& configure(REGULAR_EXPRESSION& re, int flags) {
    re.caseSensitive = (flags & kIgnoreCase) ? 0 : 1;
    re.shortestMatch = (flags & kShortest) ? 1 : 0;
    return re;
}

// Runs one row in either direction. A row that expects no match ends after the check of found, so
// its positions are only fillers.
void expectSearch(const SearchCase& c, bool backward) {
    REGULAR_EXPRESSION re(c.pattern, c.regularExpression);
    ASSERT_NE(re.atoms, nullptr) << re.errorMessage;
    configure(re, c.flags);
    const char* start = nullptr;
    const char* end = nullptr;
    const auto from = static_cast<std::uint16_t>(c.start);
    const int found = backward ? re.searchLineBackward(c.line, from, start, end)
                               : re.searchLine(c.line, from, start, end, 1);
    ASSERT_EQ(found, c.found);
    if (!found)
        return;
    EXPECT_EQ(start - c.line, c.matchStart);
    EXPECT_EQ(end - c.line, c.matchEnd);
    // Span 0 must name the same match as the two output pointers.
    EXPECT_EQ(re.spans[0].start, start);
    EXPECT_EQ(re.spans[0].length, end - start);
    EXPECT_EQ(subexprText(re, c.line), c.subexprs);
}

// Test bodies stay apart from rows: both instantiations below feed this one test, told apart by
// their prefixes.
class ForwardTable : public ::testing::TestWithParam<SearchCase> {};
TEST_P(ForwardTable, Finds) { expectSearch(GetParam(), false); }

// These strings are global because rows keep their c_str() pointers. 300 characters, and 300
// repetitions of "ab" below, lie past 255, so a repetition count kept in one byte would fail.
const std::string kA300(300, 'a');
const std::string kAb300 = [] {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "ab";
    return text;
}();

// A match has to begin before the line's end, so "$" finds nothing in "abc" and "^" nothing in an
// empty line. "a\{1,2\}b" on "aaab" fails at 0, where a third a follows the two it may take, and
// matches [1,4) from 1. The range from 0xE9 to b fits signed characters, -23 to 98: 0xF0 (-16) and
// 1 (49) lie inside, 0xE0 (-32) and c (99) outside. A tenth subexpression still takes part in the
// match but gets no span.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardTable,
    ::testing::Values(
        // Anchors and the line's end.
        SearchCase{"^", kExact, "", 0, 0, 0, 0}, SearchCase{"a*", kExact, "", 0, 0, 0, 0},
        SearchCase{"$", kExact, "abc", 0, 0, 0, 0}, SearchCase{"a$", kExact, "ba", 0, 1, 1, 2},
        SearchCase{"foo$", kExact, "foobar", 0, 0, 0, 0}, SearchCase{"^abc", kExact, "abcabc", 1, 0, 0, 0},
        SearchCase{"^abc", kExact, "abcabc", 0, 1, 0, 3}, SearchCase{"x^y", kExact, "x^y", 0, 0, 0, 0},
        SearchCase{"b^", kExact, "ab", 0, 0, 0, 0}, SearchCase{"a", kExact, "a", 1, 0, 0, 0},
        SearchCase{"b", kExact, "abcb", 2, 1, 3, 4},
        // Longest and shortest repetitions.
        SearchCase{"a*", kExact, "aaa", 0, 1, 0, 3}, SearchCase{"a*", kShortest, "aaa", 0, 1, 0, 0},
        SearchCase{"x.*y", kExact, "xAyBy", 0, 1, 0, 5}, SearchCase{"x.*y", kShortest, "xAyBy", 0, 1, 0, 3},
        SearchCase{"a\\+", kShortest, "baaa", 0, 1, 1, 2}, SearchCase{"a\\{2,3\\}", kExact, "aaaa", 0, 1, 0, 3},
        SearchCase{"a\\{2,3\\}", kShortest, "aaaa", 0, 1, 0, 2}, SearchCase{"a\\{0\\}b", kExact, "ab", 0, 1, 1, 2},
        SearchCase{"a*", kExact, kA300.c_str(), 0, 1, 0, 300}, SearchCase{"a*b", kExact, "xxab", 0, 1, 2, 4},
        SearchCase{"a\\{1,2\\}b", kExact, "aaab", 0, 1, 1, 4}, SearchCase{"a\\{1,\\}b", kExact, "aaxaab", 0, 1, 3, 6},
        SearchCase{"a*a*b", kExact, "aaab", 0, 1, 0, 4}, SearchCase{".*", kExact, "abc", 1, 1, 1, 3},
        // A run before a character it never takes: the start lies where the run begins.
        SearchCase{"a*b", kExact, "xaab", 0, 1, 1, 4}, SearchCase{"a*b", kExact, "xaab", 2, 1, 2, 4},
        SearchCase{"a*b", kIgnoreCase, "xAaB", 0, 1, 1, 4}, SearchCase{"a*b", kExact, "xaaBab", 0, 1, 4, 6},
        SearchCase{" *=", kExact, "x  = 1", 0, 1, 1, 4}, SearchCase{"[a-z]*(", kExact, "if (x) f(y)", 0, 1, 3, 4},
        SearchCase{"[a-z]*(", kExact, "if (x) f(y)", 4, 1, 7, 9}, SearchCase{"a*b", kShortest, "caab", 0, 1, 1, 4},
        // Words.
        SearchCase{"\\<int\\>", kExact, "int x", 0, 1, 0, 3}, SearchCase{"\\<int\\>", kExact, "(int)", 0, 1, 1, 4},
        SearchCase{"\\<int\\>", kExact, "print", 0, 0, 0, 0}, SearchCase{"\\<int\\>", kExact, "int_x", 0, 0, 0, 0},
        SearchCase{"\\<int\\>", kExact, "print int", 0, 1, 6, 9},
        SearchCase{"\\<\xe9", kExact, "a\xe9", 0, 0, 0, 0}, // 0xE9 is no word character
        SearchCase{"\\>", kExact, "ab cd", 0, 1, 2, 2}, SearchCase{"\\<", kExact, "  x", 0, 1, 2, 2},
        // Subexpressions.
        SearchCase{"\\(a*\\)\\(b\\)", kExact, "aab", 0, 1, 0, 3, "0+2 2+1"},
        SearchCase{"x\\(a*\\)\\(b*\\)y", kExact, "xxaay", 0, 1, 1, 5, "2+2 4+0"},
        SearchCase{"\\(a\\)\\(b\\)\\(c\\)\\(d\\)\\(e\\)\\(f\\)\\(g\\)\\(h\\)\\(i\\)\\(j\\)", kExact, "abcdefghij", 0, 1, 0,
                   10, "0+1 1+1 2+1 3+1 4+1 5+1 6+1 7+1 8+1"},
        SearchCase{"\\(a*\\)b", kExact, "aacab", 0, 1, 3, 5, "3+1"},
        // Case folding: single characters by Windows-1252, classes never, literal text ASCII only.
        SearchCase{"\xe9", kIgnoreCase, "x\xc9", 0, 1, 1, 2}, SearchCase{"[\xe9]", kIgnoreCase, "x\xc9", 0, 0, 0, 0},
        SearchCase{"\xe9", kIgnoreCase, "x\xc9", 0, 0, 0, 0, "", 0}, SearchCase{"\xe9", kExact, "x\xc9", 0, 0, 0, 0},
        SearchCase{"aBc", kIgnoreCase, "xAbC", 0, 1, 1, 4, "", 0}, SearchCase{"aBc", kExact, "xAbC", 0, 0, 0, 0, "", 0},
        SearchCase{"\xffx", kIgnoreCase, "\x9fX", 0, 1, 0, 2}, SearchCase{"[a-z]", kIgnoreCase, "ABC", 0, 0, 0, 0},
        SearchCase{"int", kIgnoreCase, "PRINT", 0, 1, 2, 5},
        // Classes.
        SearchCase{"[]", kExact, "x", 0, 1, 0, 1}, SearchCase{"[^]", kExact, "x", 0, 1, 0, 1},
        SearchCase{"[^a-z]", kExact, "abc", 0, 0, 0, 0}, SearchCase{"[^a-z]", kExact, "ab1", 0, 1, 2, 3},
        SearchCase{"[\xe9-b]", kExact, "\xf0", 0, 1, 0, 1}, SearchCase{"[\xe9-b]", kExact, "\xe0", 0, 0, 0, 0},
        SearchCase{"[\xe9-b]", kExact, "c1", 0, 1, 1, 2},
        // Literal mode.
        SearchCase{"[(*", kExact, "a[(*b", 0, 1, 1, 4, "", 0}, SearchCase{"", kExact, "ab", 1, 1, 1, 1, "", 0},
        SearchCase{"abc", kExact, "ab", 0, 0, 0, 0, "", 0}));

// Alternatives are tried from the left and the first that lets the rest match wins, as repetitions
// try their counts in order: the match is the first found, not the longest.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheClassicSyntax, ForwardTable,
    ::testing::Values(
        // Alternatives.
        SearchCase{"a\\|b", kExact, "xb", 0, 1, 1, 2}, SearchCase{"cat\\|dog", kExact, "hotdog", 0, 1, 3, 6},
        SearchCase{"ab\\|a", kExact, "ab", 0, 1, 0, 2}, SearchCase{"a\\|ab", kExact, "ab", 0, 1, 0, 1},
        SearchCase{"^a\\|b$", kExact, "xab", 0, 1, 2, 3}, SearchCase{"^\\(a\\|b\\)", kExact, "ba", 1, 0, 0, 0},
        SearchCase{"a\\|", kExact, "x", 0, 1, 0, 0}, SearchCase{"CAT\\|dog", kIgnoreCase, "a Cat", 0, 1, 2, 5},
        SearchCase{"\\(a\\)\\|\\(b\\)", kExact, "b", 0, 1, 0, 1, "- 0+1"},
        SearchCase{"\\(a\\|ab\\)\\(c\\|bcd\\)", kExact, "abcd", 0, 1, 0, 4, "0+1 1+3"},
        SearchCase{"x\\(1\\|22\\|333\\)y", kExact, "x22 x333y", 0, 1, 4, 9, "5+3"},
        // Repeated subexpressions: the span is the last repetition's.
        SearchCase{"\\(ab\\)*", kExact, "ababx", 0, 1, 0, 4, "2+2"}, SearchCase{"\\(ab\\)*", kShortest, "abab", 0, 1, 0, 0},
        SearchCase{"\\(a\\|b\\)*c", kExact, "xababc", 0, 1, 1, 6, "4+1"},
        SearchCase{"\\(ab\\)\\{2,3\\}", kExact, "abababab", 0, 1, 0, 6, "4+2"},
        SearchCase{"\\(ab\\)\\{2,3\\}", kShortest, "abababab", 0, 1, 0, 4, "2+2"},
        SearchCase{"\\(ab\\)\\{2\\}", kExact, "abxabab", 0, 1, 3, 7, "5+2"},
        SearchCase{"\\(ab\\)\\+c", kExact, "abxababc", 0, 1, 3, 8, "5+2"},
        SearchCase{"\\(a*\\)*b", kExact, "aab", 0, 1, 0, 3, "2+0"},
        SearchCase{"\\(\\(a\\)b\\)*", kExact, "ababc", 0, 1, 0, 4, "2+2 2+1"},
        SearchCase{"\\(ab\\)*", kExact, kAb300.c_str(), 0, 1, 0, 600, "598+2"}, // more than 255 repetitions too
        // Back-references.
        SearchCase{"\\(a*\\)b\\1", kExact, "aabaa", 0, 1, 0, 5, "0+2"},
        SearchCase{"\\(a*\\)b\\1", kExact, "aaba", 0, 1, 1, 4, "1+1"},
        SearchCase{"\\(.\\)\\1", kExact, "abccd", 0, 1, 2, 4, "2+1"},
        SearchCase{"\\(ab\\|cd\\)\\1", kExact, "abcdcd", 0, 1, 2, 6, "2+2"},
        SearchCase{"\\(a\\)\\1", kIgnoreCase, "aA", 0, 1, 0, 2, "0+1"},
        SearchCase{"\\(a\\)\\1", kExact, "aA", 0, 0, 0, 0},
        SearchCase{"\\(a\\)\\1*", kExact, "aaab", 0, 1, 0, 3, "0+1"},
        SearchCase{"\\(x\\)\\{0\\}y\\1", kExact, "yx", 0, 0, 0, 0}, // the subexpression never matched
        SearchCase{"\\<\\([a-z]*\\) \\1\\>", kExact, "it is is it", 0, 1, 3, 8, "3+2"}));

// Takes the same rows as ForwardTable, but start now bounds the match on the right.
class BackwardTable : public ::testing::TestWithParam<SearchCase> {};
TEST_P(BackwardTable, Finds) { expectSearch(GetParam(), true); }

// In these rows the start is the index of the last character a match may take: "ab" from 4 gives
// [3,5), while from 3 that match would reach too far and [0,2) is found. The longest form grows to
// the left, so "a*b" on "aab" gives [0,3) and its shortest form [2,3). A start of 200 means the
// end of the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackwardTable,
    ::testing::Values(SearchCase{"ab", kExact, "ab ab ab", 4, 1, 3, 5}, SearchCase{"ab", kExact, "ab ab ab", 3, 1, 0, 2},
                      SearchCase{"ab", kExact, "ab ab ab", 200, 1, 6, 8}, SearchCase{"a$", kExact, "ab", 0, 0, 0, 0},
                      SearchCase{"a\\>", kExact, "ab", 0, 0, 0, 0}, SearchCase{"a\\>", kExact, "a ab", 2, 1, 2, 3},
                      SearchCase{"a*b", kShortest, "aab", 2, 1, 2, 3}, SearchCase{"a*b", kExact, "aab", 2, 1, 0, 3},
                      SearchCase{"ab", kExact, "xxab", 1, 0, 0, 0}, SearchCase{"a*", kExact, "aaa", 1, 1, 0, 2},
                      SearchCase{"a*", kShortest, "aaa", 1, 1, 1, 1},
                      SearchCase{"\\(a\\)\\(b*\\)", kExact, "ab abb", 5, 1, 3, 6, "3+1 4+2"},
                      SearchCase{"x", kExact, "", 0, 0, 0, 0}));

// "a\|b" on "ab" shows the bound: from 1 it finds the b, from 0 the a. "\(ab\)*c" from 6 passes
// over the x and the space, ends at 5 behind the c, and reports the last repetition, 2+2.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheClassicSyntax, BackwardTable,
    ::testing::Values(SearchCase{"a\\|b", kExact, "ab", 1, 1, 1, 2}, SearchCase{"a\\|b", kExact, "ab", 0, 1, 0, 1},
                      SearchCase{"\\(ab\\)*c", kExact, "ababc x", 6, 1, 0, 5, "2+2"},
                      SearchCase{"\\(.\\)\\1", kExact, "aa bb c", 6, 1, 3, 5, "3+1"}));

// In "\(a\|a\)*b$" two equal choices for each of 40 characters make 2^40 paths, about 10^12, so a
// search that tried them all would not end in useful time. The test asks that the matcher stops by
// itself in both directions.
TEST(Matcher, ExponentialPatternsStopWithAClearError) {
    // Each path splits the run of a's anew among the repetitions, and none ends where "b$" can follow.
    const std::string as = std::string(40, 'a') + "bx";
    for (const char* pattern : {"\\(a*\\)*b$", "\\(a\\|aa\\)*b$", "\\(a\\|a\\)*b$", "\\(\\(a*\\)*\\)*b$",
                                "\\(a*\\)*\\1b$", "\\(a*\\)\\{2,40\\}b$"}) {
        REGULAR_EXPRESSION re(pattern, 1);
        ASSERT_NE(re.atoms, nullptr) << pattern << ": " << re.errorMessage;
        const char* start = nullptr;
        const char* end = nullptr;
        // Giving up returns 0, the same as finding nothing; only errorMessage tells the two apart,
        // so a caller has to look at both.
        EXPECT_EQ(re.searchLine(as.c_str(), 0, start, end, 1), 0) << pattern;
        EXPECT_STREQ(re.errorMessage, "The pattern is too complex for this line.") << pattern;
        // The line has 42 characters, so 41 is the index of the closing x.
        EXPECT_EQ(re.searchLineBackward(as.c_str(), 41, start, end), 0) << pattern;
        EXPECT_STREQ(re.errorMessage, "The pattern is too complex for this line.") << pattern;
        // A line it can answer clears the message.
        EXPECT_EQ(re.searchLine("aab", 0, start, end, 1), 1) << pattern;
        // The message belongs to the latest search: an answered one resets it to null on the same
        // object.
        EXPECT_EQ(re.errorMessage, nullptr) << pattern;
        // This call takes the length with the text and reports giving up in its result, as -1,
        // where searchLine returns 0.
        EXPECT_EQ(REMatchLineWide(&re, as.data(), as.size()), -1) << pattern;
    }
}

TEST(Matcher, RepeatedSubexpressionsOnLongLinesStayWithinTheBound) {
    // Work that grows with the line, not exponentially, never meets the bound.
    std::string line;
    // Every third pair is turned round, giving "baabab" over and over, 40000 characters in all.
    // "ab" before "ba" yields bb, so "\(b\)\1" matches. Each pair holds one a and one b, so no
    // character comes three times in a row and "\(a\|b\)\1\1" finds nothing.
    for (int i = 0; i < 20000; ++i)
        line += i % 3 ? "ab" : "ba";
    const struct {
        const char* pattern;
        int found;
    } cases[] = {{"\\(a\\|b\\)*c", 0}, {"\\(ab\\|ba\\)\\{3\\}\\(ab\\)*x", 0}, {"\\(b\\)\\1", 1},
                 {"\\(\\(ab\\)*ba\\)*bb", 1}, {"\\(a\\|b\\)\\1\\1", 0}};
    for (const auto& c : cases) {
        REGULAR_EXPRESSION re(c.pattern, 1);
        const char* start = nullptr;
        const char* end = nullptr;
        EXPECT_EQ(re.searchLine(line.c_str(), 0, start, end, 1), c.found) << c.pattern;
        // Shows that an expected 0 is a real miss and not a search that gave up.
        EXPECT_EQ(re.errorMessage, nullptr) << c.pattern;
    }
}

TEST(Matcher, NullLineAndStartBeyondTheLineFindNothingAndKeepTheSpans) {
    REGULAR_EXPRESSION re("b", 1);
    const char* line = "ab";
    const char* start = nullptr;
    const char* end = nullptr;
    ASSERT_EQ(re.searchLine(line, 0, start, end, 1), 1);
    EXPECT_EQ(re.searchLine(nullptr, 0, start, end, 1), 0);
    // The line has two characters, so 2 is its end and already no valid start for a forward
    // search.
    EXPECT_EQ(re.searchLine(line, 2, start, end, 1), 0);
    // The refused calls return before they touch the spans, so the match of the first search, the
    // b at index 1, is still there.
    EXPECT_EQ(re.spans[0].start, line + 1);
    EXPECT_EQ(re.searchLineBackward(nullptr, 0, start, end), 0);
    EXPECT_EQ(re.errorMessage, nullptr);

    // This search does run and fails, and such a search clears span 0. Old spans survive only
    // calls that were refused at the outset.
    EXPECT_EQ(re.searchLine("aa", 0, start, end, 1), 0);
    EXPECT_EQ(re.spans[0].start, nullptr);
    EXPECT_EQ(re.spans[0].length, 0);
}

// The last argument may change only the speed. Both searches use the same expression and line, so
// their pointers can be compared directly.
TEST(Matcher, SkipFlagNeverChangesTheResult) {
    for (const char* pattern : {"a*b", "a\\{1,2\\}b", "a\\{2\\}b", "x.*y", "[ab]*c"})
        for (const char* line : {"xxab", "aaab", "aaxaab", "xaxaayab", "ababababc"}) {
            REGULAR_EXPRESSION re(pattern, 1);
            const char* s1 = nullptr;
            const char* e1 = nullptr;
            const char* s0 = nullptr;
            const char* e0 = nullptr;
            const int withSkip = re.searchLine(line, 0, s1, e1, 1);
            ASSERT_EQ(withSkip, re.searchLine(line, 0, s0, e0, 0)) << pattern << " in " << line;
            // After a miss the pointers say nothing, so they are compared only for a match.
            if (withSkip) {
                EXPECT_EQ(s1, s0) << pattern << " in " << line;
                EXPECT_EQ(e1, e0) << pattern << " in " << line;
            }
        }
}

TEST(Matcher, RepeatedAtomsStayLinear) {
    // Without remembering failed (atom, position) pairs each takes about 500^7 steps per start.
    const std::string line = std::string(500, 'a') + "bx";
    // Eight repetitions compete for the same run, and the final "b$" fails because an x follows
    // the b, so each division of the run would have to be tried.
    REGULAR_EXPRESSION re("a*a*a*a*a*a*a*a*b$", 1);
    const char* start = nullptr;
    const char* end = nullptr;
    EXPECT_EQ(re.searchLine(line.c_str(), 0, start, end, 1), 0);
    // 501 is the index of the closing x in a line of 502 characters.
    EXPECT_EQ(re.searchLineBackward(line.c_str(), 501, start, end), 0);
    // Shortest repetitions try the counts in the other order and must stay fast as well.
    re.shortestMatch = 1;
    EXPECT_EQ(re.searchLine(line.c_str(), 0, start, end, 1), 0);
    // The joined line is a temporary that ends with this statement, so the span's start pointer
    // must not be used afterwards; the checks below read only the count and a length.
    REGULAR_EXPRESSION anything("\\(.*\\).*.*.*\\(.*\\)x", 1);
    EXPECT_EQ(anything.searchLine((line + "x").c_str(), 0, start, end, 1), 1);
    EXPECT_EQ(anything.subexprCount, 2);
    // The searched line has 500 + 3 = 503 characters. The last x goes to the end of the pattern
    // and the first subexpression takes the other 502, leaving the later repetitions empty.
    EXPECT_EQ(anything.spans[1].length, 502); // all up to the last x
}

TEST(Matcher, LongPatternsOnLongLinesStopWhereTheRestIsTooShort) {
    // Each once took seconds: every start was tried although fewer characters remained than the
    // pattern's minimum width, or than the place of a character every match holds, or although the
    // line lacked a character where every match holds it, or the atoms behind the last choice point
    // were matched anew for every trial of it.
    const std::string as(20000, 'a');
    // Ten thousand optional characters before ten thousand required ones: the minimum width is
    // 10000, so a line of that length matches with all the optional ones left out, and 9999
    // characters can never do.
    const std::string optional = [] {
        std::string text;
        for (int i = 0; i < 10000; ++i)
            text += "a\\?";
        return text + std::string(10000, 'a');
    }();
    // The case with "a*" in the middle needs 300 a's after its f. The line holds only 199 there
    // before two other characters, so no count for the repetition can help and the answer is 0.
    // length is the longest match: "b" followed by a's gives 1 for ".*b", since nothing after the
    // first character is a b.
    const struct {
        std::string pattern;
        std::string line;
        int found;
        std::size_t length;
    } cases[] = {
        {as, as, 1, 20000},
        {as, as.substr(1), 0, 0},
        {optional, std::string(10000, 'a'), 1, 10000},
        {optional, std::string(9999, 'a'), 0, 0},
        {".*b", "b" + as, 1, 1},
        // A character at a fixed distance from the start that the line lacks there.
        {std::string(4000, 'a') + "b", std::string(8000, 'a') + "b", 1, 4001},
        {std::string(5000, 'a') + "f" + std::string(3000, 'a'), std::string(12000, 'a'), 0, 0},
        // One choice point before a long rest: each of its trials ran the rest again.
        {std::string(802, 'a') + "a*" + std::string(196, 'a') + "f" + std::string(300, 'a'),
         std::string(1404, 'a') + "f" + std::string(199, 'a') + "\xff\xff" + std::string(99, 'a'), 0, 0},
        {"a*b", as + "b" + as, 1, 20001}, // a repetition makes as many as there are
    };
    for (const auto& c : cases) {
        // Each case runs in both modes; whether a match exists must not depend on the mode.
        for (int shortest = 0; shortest < 2; ++shortest) {
            REGULAR_EXPRESSION re(c.pattern.c_str(), 1);
            ASSERT_NE(re.atoms, nullptr);
            re.shortestMatch = static_cast<std::int16_t>(shortest);
            const char* start = nullptr;
            const char* end = nullptr;
            // Only the first eight characters are named, because the optional pattern alone has
            // 40000.
            const std::string what = c.pattern.substr(0, 8) + " in " + c.line.substr(0, 8);
            ASSERT_EQ(re.searchLine(c.line.c_str(), 0, start, end, 1), c.found) << what;
            // 65535 is the largest 16-bit start and lies beyond each of these lines, the longest
            // of which has 40001 characters, so the search goes back from the end.
            ASSERT_EQ(re.searchLineBackward(c.line.c_str(), 65535, start, end), c.found) << what;
            // start and end now hold the backward match, as the second search wrote over the
            // first. Shortest repetitions may give another length, so it is checked only for the
            // longest.
            if (c.found && !shortest) {
                EXPECT_EQ(static_cast<std::size_t>(end - start), c.length) << what;
            }
        }
    }
}

TEST(OperationLock, UnparsedExpressionsSayNotInitialized) {
    // A modifier directly after another is refused, which leaves an expression object without
    // atoms. Searching with it is allowed and has to fail with a message.
    REGULAR_EXPRESSION re("a**", 1);
    const char* start = nullptr;
    const char* end = nullptr;
    EXPECT_EQ(re.searchLine("aaa", 0, start, end, 1), 0);
    EXPECT_STREQ(re.errorMessage, "Not initialized!");
    // The search's own message has no place in the pattern, so the error position must be null
    // beside it.
    EXPECT_EQ(re.errorPosition, nullptr);
    EXPECT_EQ(re.searchLineBackward("aaa", 0, start, end), 0);
    EXPECT_STREQ(re.errorMessage, "Not initialized!");
}

// One lock serves all expression objects. It counts how often its holder has opened it and turns
// away the others with "Busy!" until the last of these is closed.
TEST(OperationLock, AnotherExpressionIsBusyWhileAnOperationIsOpen) {
    REGULAR_EXPRESSION first("a", 1);
    REGULAR_EXPRESSION second("a", 1);
    const char* start = nullptr;
    const char* end = nullptr;
    ASSERT_EQ(first.setup(SETUP_SEARCH), 1);
    ASSERT_EQ(first.setup(SETUP_SEARCH), 1); // nested on the same expression

    EXPECT_EQ(second.searchLine("a", 0, start, end, 1), 0);
    EXPECT_STREQ(second.errorMessage, "Busy!");
    // Parsing needs the lock too: this pattern is valid, yet the object is left without atoms
    // because first still has an operation open.
    REGULAR_EXPRESSION third("a", 1);
    EXPECT_EQ(third.atoms, nullptr);
    EXPECT_STREQ(third.errorMessage, "Busy!");
    EXPECT_EQ(second.setup(SETUP_DONE), 1); // releasing a lock someone else holds changes nothing
    // The holder itself can search while its operation is open.
    EXPECT_EQ(first.searchLine("a", 0, start, end, 1), 1);

    // Two openings need two closings. After this one the lock is still held, so second is refused
    // once more; the next closing frees it.
    first.setup(SETUP_DONE);
    EXPECT_EQ(second.searchLine("a", 0, start, end, 1), 0);
    first.setup(SETUP_DONE);
    EXPECT_EQ(second.searchLine("a", 0, start, end, 1), 1);
    // The earlier "Busy!" must not stay behind after a successful search.
    EXPECT_EQ(second.errorMessage, nullptr);
}

TEST(OperationLock, FlagsAreTakenWhenTheOutermostOperationOpens) {
    REGULAR_EXPRESSION re("A", 1);
    const char* start = nullptr;
    const char* end = nullptr;
    ASSERT_EQ(re.setup(SETUP_SEARCH), 1);
    // The open operation already has its copy of the flags, so this change goes unseen by the
    // nested search below, where "A" still does not match "a".
    re.caseSensitive = 0;
    EXPECT_EQ(re.searchLine("a", 0, start, end, 1), 0);
    re.setup(SETUP_DONE);
    // With the operation closed, this search opens a new one and takes over the changed flag.
    EXPECT_EQ(re.searchLine("a", 0, start, end, 1), 1);
}

TEST(Subexprs, RecordersTakeOnlyNumbersOneToNine) {
    REGULAR_EXPRESSION re("a", 1);
    const char* line = "abcdef";
    // Number 0 is refused because span 0 is the whole match, and 10 because the spans end at 9. A
    // refused call returns 0 and leaves the count alone.
    EXPECT_EQ(re.startSetSubexpr(0, line), 0);
    EXPECT_EQ(re.startSetSubexpr(10, line), 0);
    EXPECT_EQ(re.endSetSubexpr(10, line), 0);
    EXPECT_EQ(re.subexprCount, 0);
    // Opening number 3 raises the count only to 2, the ones before it; closing it makes 3, so an
    // open subexpression is not counted yet.
    EXPECT_EQ(re.startSetSubexpr(3, line + 1), 1);
    EXPECT_EQ(re.subexprCount, 2);
    EXPECT_EQ(re.endSetSubexpr(3, line + 4), 1);
    EXPECT_EQ(re.subexprCount, 3);
    EXPECT_EQ(re.spans[3].start, line + 1);
    // The length is the distance between the two recorded places, (line + 4) - (line + 1) = 3, so
    // the end is exclusive.
    EXPECT_EQ(re.spans[3].length, 3);
    re.resetSubexprs();
    EXPECT_EQ(re.subexprCount, 0);
}

} // namespace
} // namespace znl
