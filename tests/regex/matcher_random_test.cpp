// The library's matcher against the plain reference matcher on many random patterns and lines.
#include "reference_matcher.h"
#include "regex/regular_expression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace znl::testing {
namespace {

// Draws every pattern and line from one engine seeded by the caller, so a failing round can be run
// again with the same seed. All draws share rng_: adding, dropping or moving one changes every
// pattern, flag, line and start drawn after it.
class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // Gives 0 to n - 1, both ends included, so n must be at least 1; line() adds one to its bound
    // for that reason. A new distribution for each call keeps no state outside rng_.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < percent; }

    /// Mostly a and b so that matches are common; upper case, accented and non-word characters for
    /// the folding and word rules.
    char lineCharacter() {
        // The pool holds 18 characters, five of them a and four b, so a comes up in 5 of 18 draws.
        // The closing x is no hexadecimal digit and so ends the escape before it.
        static const char kPool[] = "aaaaabbbbcAB_ .\xe9\xc9x";
        // sizeof counts the terminating zero, 19 bytes here, and the minus one keeps it from being
        // drawn: a zero inside a line would end it early for the matchers, which get it through
        // c_str().
        return kPool[below(sizeof kPool - 1)];
    }

    std::string line(int maxLength) {
        std::string out;
        // The length is drawn once, from 0 to maxLength inclusive, so empty lines turn up as well.
        for (int n = below(maxLength + 1); n > 0; --n)
            out += lineCharacter();
        return out;
    }

    /// Long runs of one character between short random pieces: repeats run far past 255, and the
    /// starts inside a run meet the same places again.
    std::string longLine() {
        std::string out;
        // One to four runs of 0 to 699 characters, each followed by up to three more, make at most
        // 4 * (699 + 3) = 2808 characters, so a start one past the end still fits the 16-bit start
        // argument.
        for (int runs = 1 + below(4); runs > 0; --runs) {
            out.append(static_cast<std::size_t>(below(700)), lineCharacter());
            out += line(3);
        }
        return out;
    }

    // Writes regularExpression on each call, and the caller must hand that value to the
    // constructor with the text: in a literal text a dot stands for itself.
    std::string pattern(bool& regularExpression) {
        regularExpression = chance(90);
        if (!regularExpression) {
            std::string text;
            // Zero to three characters, so the empty literal pattern is tried too.
            for (int n = below(4); n > 0; --n)
                text += lineCharacter();
            return text;
        }
        std::string out;
        bool open = false;
        for (int atoms = 1 + below(6); atoms > 0; --atoms) {
            // A subexpression opens only while none is open, so they never nest here, and six
            // atoms allow at most six of them, within the nine that have spans.
            if (!open && chance(12)) {
                out += "\\(";
                open = true;
            }
            out += atom();
            // Tested after an atom was added, so no subexpression is empty. What follows the
            // closing is an atom or another opening, never a modifier, so none is repeated here;
            // structuredPattern() covers that.
            if (open && chance(35)) {
                out += "\\)";
                open = false;
            }
        }
        // Closes what the loop left open, since the tests assert that the constructor accepts each
        // pattern.
        if (open)
            out += "\\)";
        return out;
    }

    /// A pattern with alternatives, nested and repeated subexpressions and back-references to the
    /// subexpressions that ended before them.
    std::string structuredPattern() {
        // groups counts the openings so far, and closed has bit k set once subexpression k has
        // ended. Both go by reference through the mutual recursion of alternatives() and
        // sequence(), so the numbers run on across the whole pattern.
        int groups = 0;
        unsigned closed = 0;
        return alternatives(0, groups, closed);
    }

private:
    std::mt19937 rng_;

    std::string alternatives(int depth, int& groups, unsigned& closed) {
        // closed carries over from one alternative to the next, so a back-reference may name a
        // subexpression of another alternative, which the matching path did not pass.
        std::string out = sequence(depth, groups, closed);
        for (int n = chance(35) ? 1 + below(2) : 0; n > 0; --n)
            out += "\\|" + sequence(depth, groups, closed);
        return out;
    }

    std::string sequence(int depth, int& groups, unsigned& closed) {
        static const char* const kGroupModifiers[] = {"*", "\\+", "\\?", "\\{2\\}", "\\{0,2\\}", "\\{1,3\\}"};
        std::string out;
        // The bound is drawn from 0 to 3 and the loop runs down to zero inclusive, so a sequence
        // has one to four items and is never empty.
        for (int items = below(4); items >= 0; --items) {
            // The depth test ends the recursion: subexpressions open at depths 0 and 1, so they
            // nest at most two deep.
            if (depth < 2 && chance(25)) {
                // Taken before the recursion, because inner subexpressions raise groups further:
                // in \(a\(b\)\) the outer one is 1 and the inner one 2.
                const int number = ++groups;
                out += "\\(" + alternatives(depth + 1, groups, closed) + "\\)";
                // The bit is set after the closing, so nothing inside refers to the subexpression
                // still open. A back-reference has a single digit here, so a tenth subexpression
                // may be made but is never referred to.
                if (number <= 9)
                    closed |= 1u << number;
                if (chance(45))
                    out += kGroupModifiers[below(6)];
            } else if (closed && chance(15)) {
                // Draws again until the number belongs to an ended subexpression; with closed =
                // 0b110 that is 1 or 2. The loop can end because this branch needs closed to be
                // nonzero and only bits 1 to 9 are ever set.
                int number = 1 + below(9);
                while (!(closed & (1u << number)))
                    number = 1 + below(9);
                out += "\\" + std::to_string(number);
                if (chance(20))
                    out += chance(50) ? "*" : "\\?";
            } else {
                out += atom();
            }
        }
        return out;
    }

    // Of ten kinds one is zero-width, one the dot, one a class and seven are single characters.
    // The bounds 4, 8, 11 and 9 given to below() are the table sizes and must change with the
    // tables.
    std::string atom() {
        static const char* const kZeroWidth[] = {"^", "$", "\\<", "\\>"};
        static const char* const kClasses[] = {"[ab]", "[^a]", "[a-c]", "[]", "[^]", "[A-Z_]", "[\xc9-a]", "[\\.b]"};
        static const char* const kCharacters[] = {"a", "a", "b", "b", "c", "A", "\xe9", "\xc9", "_", " ", "\\."};
        static const char* const kModifiers[] = {"*", "*", "\\+", "\\?", "\\{2\\}", "\\{0,2\\}", "\\{1,\\}", "\\{0\\}",
                                                 "\\{1,3\\}"};
        const int kind = below(10);
        // Returns before the modifier step, so no anchor or word boundary is directly followed by
        // a repeat.
        if (kind == 0)
            return kZeroWidth[below(4)];
        std::string out = kind == 1 ? "." : kind == 2 ? kClasses[below(8)] : kCharacters[below(11)];
        if (chance(45))
            out += kModifiers[below(9)];
        return out;
    }
};

// Both matchers' results in one form, offsets and text, to compare and print. Without found the
// other fields mean nothing.
struct Outcome {
    bool found = false;
    std::size_t start = 0;
    std::size_t end = 0;
    std::string subexprs;
};

// Each subexpression adds one entry, so a span 0+2 and an unset one give "0+2 - ". fromLibrary()
// must build the same text down to the trailing space, because same() compares the strings.
Outcome fromReference(const ReferenceResult& r) {
    Outcome out{r.found, r.start, r.end, ""};
    if (r.found)
        for (int k = 1; k <= r.subexprCount; ++k)
            out.subexprs += r.spanStart[k] == ReferenceResult::kUnset
                                ? "- "
                                : std::to_string(r.spanStart[k]) + "+" + std::to_string(r.spanLength[k]) + " ";
    return out;
}

Outcome fromLibrary(const REGULAR_EXPRESSION& re, int found, const char* line, const char* start, const char* end) {
    Outcome out;
    out.found = found != 0;
    // Without a match start and end stay unread: they may be null or left from an earlier search.
    if (!found)
        return out;
    out.start = static_cast<std::size_t>(start - line);
    out.end = static_cast<std::size_t>(end - line);
    // A null start marks an unset span. Each side loops to its own subexprCount, so a differing
    // count shows as differing text.
    for (int k = 1; k <= re.subexprCount; ++k)
        out.subexprs += re.spans[k].start ? std::to_string(re.spans[k].start - line) + "+" +
                                                std::to_string(re.spans[k].length) + " "
                                          : "- ";
    return out;
}

::testing::AssertionResult same(const Outcome& expected, const Outcome& actual) {
    if (expected.found == actual.found &&
        (!expected.found || (expected.start == actual.start && expected.end == actual.end &&
                             expected.subexprs == actual.subexprs)))
        return ::testing::AssertionSuccess();
    auto text = [](const Outcome& o) {
        return o.found ? "[" + std::to_string(o.start) + "," + std::to_string(o.end) + ") " + o.subexprs : "none";
    };
    return ::testing::AssertionFailure() << "expected " << text(expected) << ", got " << text(actual);
}

// Returns void because the ASSERT macros leave with a plain return. The reference is checked
// against itself before the library is compared, so a failure tells which side to look at.
void compareOn(Generator& gen, int patterns, int maxLineLength) {
    for (int i = 0; i < patterns; ++i) {
        bool regularExpression = true;
        const std::string pattern = gen.pattern(regularExpression);
        REGULAR_EXPRESSION re(pattern.c_str(), regularExpression);
        ASSERT_NE(re.atoms, nullptr) << pattern << ": " << re.errorMessage;
        re.caseSensitive = gen.chance(60) ? 1 : 0;
        re.shortestMatch = gen.chance(30) ? 1 : 0;
        // Works on the atoms the library parsed, so the comparison covers matching and not
        // parsing. The flags are handed over here and must be set before this.
        ReferenceMatcher reference(re.atoms, re.caseSensitive != 0, re.shortestMatch != 0);
        for (int j = 0; j < 6; ++j) {
            const std::string line = gen.line(maxLineLength);
            // Ranges from 0 to size + 1, so starts at the end of the line and one past it are
            // tried: up to 25 for 24 characters.
            const auto start = static_cast<std::uint16_t>(gen.below(static_cast<int>(line.size()) + 2));
            const std::string where = "pattern \"" + pattern + "\" (" + (regularExpression ? "regex" : "literal") +
                                      (re.caseSensitive ? "" : ", ignoring case") + (re.shortestMatch ? ", shortest" : "") +
                                      ") on \"" + line + "\" from " + std::to_string(start);
            const char* s = nullptr;
            const char* e = nullptr;

            const Outcome hinted = fromReference(reference.searchForward(line.c_str(), start, true));
            const Outcome plain = fromReference(reference.searchForward(line.c_str(), start, false));
            ASSERT_TRUE(same(plain, hinted)) << "reference skip hints pass over a match: " << where;
            const Outcome onTree = fromReference(reference.searchForwardOnTree(line.c_str(), start));
            ASSERT_TRUE(same(plain, onTree)) << "the reference's two ways disagree: " << where;
            // Nonzero in 80 of 100 rounds, so the library's search without the skip is compared as
            // well.
            const int skip = gen.chance(80);
            // fromLibrary() reads re.spans, which the next search overwrites, so the forward
            // result is compared before the backward search runs.
            const int found = re.searchLine(line.c_str(), start, s, e, skip);
            ASSERT_TRUE(same(hinted, fromLibrary(re, found, line.c_str(), s, e))) << "forward " << where;

            const Outcome backward = fromReference(reference.searchBackward(line.c_str(), start));
            const int foundBackward = re.searchLineBackward(line.c_str(), start, s, e);
            ASSERT_TRUE(same(backward, fromLibrary(re, foundBackward, line.c_str(), s, e))) << "backward " << where;
        }
    }
}

TEST(MatcherAgainstReference, ShortLines) {
    Generator gen(20240611);
    compareOn(gen, 30000, 24);
}

TEST(MatcherAgainstReference, AlternativesRepeatedSubexpressionsAndBackReferences) {
    Generator gen(20270103);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string pattern = gen.structuredPattern();
        REGULAR_EXPRESSION re(pattern.c_str(), 1);
        ASSERT_NE(re.atoms, nullptr) << pattern << ": " << re.errorMessage;
        re.caseSensitive = gen.chance(60) ? 1 : 0;
        re.shortestMatch = gen.chance(30) ? 1 : 0;
        ReferenceMatcher reference(re.atoms, re.caseSensitive != 0, re.shortestMatch != 0);
        for (int j = 0; j < 4; ++j) {
            const std::string line = gen.line(16);
            const auto start = static_cast<std::uint16_t>(gen.below(static_cast<int>(line.size()) + 2));
            const std::string where = "pattern \"" + pattern + "\"" + (re.caseSensitive ? "" : " ignoring case") +
                                      (re.shortestMatch ? ", shortest" : "") + " on \"" + line + "\" from " +
                                      std::to_string(start);
            const char* s = nullptr;
            const char* e = nullptr;
            const Outcome expected = fromReference(reference.searchForward(line.c_str(), start, false));
            // The library skips here while the reference runs without hints, so a skip that passes
            // over a match shows as a difference.
            const int found = re.searchLine(line.c_str(), start, s, e, 1);
            // Either may give up on a pattern that backtracks too long; the other answers are compared.
            if (reference.gaveUp() || re.errorMessage)
                continue;
            ASSERT_TRUE(same(expected, fromLibrary(re, found, line.c_str(), s, e))) << "forward " << where;
            const Outcome backward = fromReference(reference.searchBackward(line.c_str(), start));
            const int foundBackward = re.searchLineBackward(line.c_str(), start, s, e);
            if (reference.gaveUp() || re.errorMessage)
                continue;
            ASSERT_TRUE(same(backward, fromLibrary(re, foundBackward, line.c_str(), s, e))) << "backward " << where;
            ++compared;
        }
    }
    // 20000 patterns with four lines each give 80000 rounds, so fewer than 10000 may be dropped.
    // Without this bound the test would pass even if every round were skipped.
    EXPECT_GT(compared, 70000); // giving up stays rare
}

TEST(MatcherAgainstReference, RandomPatternsOnLongLines) {
    Generator gen(20270104);
    int compared = 0;
    int tried = 0;
    for (int i = 0; i < 3000; ++i) {
        bool regularExpression = true;
        const std::string pattern = gen.pattern(regularExpression);
        REGULAR_EXPRESSION re(pattern.c_str(), regularExpression);
        ASSERT_NE(re.atoms, nullptr) << pattern << ": " << re.errorMessage;
        re.caseSensitive = gen.chance(60) ? 1 : 0;
        re.shortestMatch = gen.chance(30) ? 1 : 0;
        ReferenceMatcher reference(re.atoms, re.caseSensitive != 0, re.shortestMatch != 0);
        const std::string line = gen.longLine();
        const auto start = static_cast<std::uint16_t>(gen.below(static_cast<int>(line.size()) + 2));
        // Gives the line's length and not its text, which can run to thousands of characters.
        const std::string where = "pattern \"" + pattern + "\"" + (re.caseSensitive ? "" : " ignoring case") +
                                  (re.shortestMatch ? ", shortest" : "") + " on a line of " +
                                  std::to_string(line.size()) + " from " + std::to_string(start);
        const char* s = nullptr;
        const char* e = nullptr;
        ++tried;
        // The reference backtracks without a memo and may give up; its other answers are compared.
        const Outcome expected = fromReference(reference.searchForward(line.c_str(), start, true));
        // Only the reference is excused. A library search that gives up returns 0 and fails the
        // comparison if the reference found a match.
        if (reference.gaveUp())
            continue;
        const int found = re.searchLine(line.c_str(), start, s, e, 1);
        ASSERT_TRUE(same(expected, fromLibrary(re, found, line.c_str(), s, e))) << "forward " << where;
        const Outcome backward = fromReference(reference.searchBackward(line.c_str(), start));
        if (reference.gaveUp())
            continue;
        const int foundBackward = re.searchLineBackward(line.c_str(), start, s, e);
        ASSERT_TRUE(same(backward, fromLibrary(re, foundBackward, line.c_str(), s, e))) << "backward " << where;
        ++compared;
    }
    // tried is 3000 by now, so at least 1501 rounds must have been compared in both directions.
    EXPECT_GT(compared, tried / 2);
}

TEST(MatcherAgainstReference, LinesLongerThanTheRepeatLimit) {
    // Runs of more than 255 characters: repeats go on past 255, and the skip passes over long runs.
    Generator gen(7);
    for (int i = 0; i < 150; ++i) {
        // The first run has 250 to 279 characters and the second up to 299, so runs fall on both
        // sides of 255; the line has at most 585 characters.
        const std::string line = std::string(static_cast<std::size_t>(250 + gen.below(30)), 'a') + gen.line(4) +
                                 std::string(static_cast<std::size_t>(gen.below(300)), 'a') + gen.line(3);
        for (const char* pattern : {"a*", "a*b", "\\(a*\\)b", "a\\{2,\\}[^a]", "ba*$", "a\\+\\>", ".*b", "[ab]*a\\?c",
                                    "\\<a*", "a\\{255\\}b"}) {
            REGULAR_EXPRESSION re(pattern, 1);
            re.shortestMatch = gen.chance(30) ? 1 : 0;
            // Passes true for case sensitivity while re keeps the constructor's setting, so the
            // comparison relies on expressions being case-sensitive by default.
            ReferenceMatcher reference(re.atoms, true, re.shortestMatch != 0);
            // The line has at least 250 characters, so the bound is never zero and the start
            // always lies on a character.
            const auto start = static_cast<std::uint16_t>(gen.below(static_cast<int>(line.size())));
            const char* s = nullptr;
            const char* e = nullptr;
            const int found = re.searchLine(line.c_str(), start, s, e, 1);
            ASSERT_TRUE(same(fromReference(reference.searchForward(line.c_str(), start, true)),
                             fromLibrary(re, found, line.c_str(), s, e)))
                << pattern << " from " << start;
            const int foundBackward = re.searchLineBackward(line.c_str(), start, s, e);
            ASSERT_TRUE(same(fromReference(reference.searchBackward(line.c_str(), start)),
                             fromLibrary(re, foundBackward, line.c_str(), s, e)))
                << "backward " << pattern << " from " << start;
        }
    }
}

} // namespace
} // namespace znl::testing
