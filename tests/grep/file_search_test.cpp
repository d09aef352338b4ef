// Searching one file at the limits of its lines, the block scanning against plain loops, the
// literal a pattern promises against the matcher, file masks and which directories the walk enters.
#include "grep/block_scan.h"
#include "grep/directory_listing.h"
#include "grep/file_search.h"
#include "grep/required_literal.h"
#include "tests/grep/engine_fixture.h"
#include "platform/core/message_boxes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace znl::grep {
namespace {

using Found = std::vector<std::pair<std::uint32_t, std::string>>;

/// The matching lines of the file at `path`, or {0, "<error>"} when it was passed over.
Found searchFile(const std::string& path, const Pattern& pattern, bool firstOnly = false) {
    // A bad pattern is reported here, in the helper, so a case table that holds one shows which
    // pattern failed next to the wrong result.
    LineMatcher matcher(testing::regexFunctions(), pattern);
    EXPECT_EQ(matcher.error(), nullptr) << pattern.text;
    FileSearch search(matcher, firstOnly);
    FileOutcome outcome;
    search.run(path, outcome);
    Found found;
    for (const FoundLine& line : outcome.found) {
        // The result line: the number, then the text.
        const std::string prefix = format("%6u: ", line.number);
        EXPECT_EQ(line.text.substr(0, prefix.size()), prefix);
        found.emplace_back(line.number, line.text.substr(prefix.size()));
    }
    // Line numbers start at 1, so an entry numbered 0 cannot be mistaken for a match. It also
    // keeps a file that was passed over from comparing equal to a file without matches.
    if (!outcome.regular || outcome.error)
        found.emplace_back(0, "<error>");
    return found;
}

// The second field of the pattern selects regular expression reading, the third case sensitivity.
// These two helpers differ in the second field alone, so that a case shows at a glance which way
// it is searched.
Pattern literal(const char* text, bool caseSensitive = true) { return Pattern{text, false, caseSensitive}; }
Pattern expression(const char* text, bool caseSensitive = true) { return Pattern{text, true, caseSensitive}; }

// The lengths sit just below, at and just above 512, then far beyond it. The "END" at the tail
// shows that the last bytes of the line are still searched, and the match on "after" shows that
// the long line was counted as one line.
TEST(FileSearch, EveryLineIsSearchedWhateverItsLength) {
    testing::TempDir dir;
    for (const std::size_t length : {511u, 512u, 513u, 100000u, 10000000u}) {
        SCOPED_TRACE(length);
        const std::string longLine = std::string(length - 3, 'a') + "END";
        // The long line ends in CRLF, yet the expected text has no CR and "$" has to match right
        // after the "D".
        const std::string path = dir.write("f.txt", "first\n" + longLine + "\r\nafter\n");
        // Through the literal's scan and, with classes only, line by line.
        EXPECT_EQ(searchFile(path, literal("END")), (Found{{2, longLine}}));
        EXPECT_EQ(searchFile(path, expression("[E][N][D]$")), (Found{{2, longLine}}));
        EXPECT_EQ(searchFile(path, literal("after")), (Found{{3, "after"}}));
        EXPECT_EQ(searchFile(path, expression("^[a][f]")), (Found{{3, "after"}}));
    }
}

// Each case gives the whole content of a file and the exact lines expected from it, numbers
// included. The same file name is written again for each case.
TEST(FileSearch, LinesAndTheirEnds) {
    testing::TempDir dir;
    std::string many; // lines across many blocks, numbers beyond 16 bits
    Found everyThousandth;
    for (std::uint32_t i = 1; i <= 120000; ++i) {
        const std::string line = i % 1000 ? "line " + std::to_string(i) : "mark " + std::to_string(i);
        many += line + (i % 3 ? "\n" : "\r\n");
        if (i % 1000 == 0)
            everyThousandth.emplace_back(i, line);
    }
    // The content is a `std::string` because one case has a NUL in it. That case passes the length
    // 6 for "a", NUL, "int" and the line feed, as construction from the bare literal would stop at
    // the NUL.
    struct Case {
        const char* name;
        std::string content;
        Pattern pattern;
        Found found;
    } cases[] = {
        {"empty file", "", literal("x"), {}},
        {"LF, CRLF and a last line without a line feed", "x1\r\nx2\nx3", literal("x"), {{1, "x1"}, {2, "x2"}, {3, "x3"}}},
        {"a lone CR stays in its line", "a\rb\n", expression("a.b"), {{1, "a\rb"}}},
        {"a CR at the very end without a line feed stays", "ab\r", expression("b.$"), {{1, "ab\r"}}},
        {"empty lines count", "\n\r\n\nx\n", literal("x"), {{4, "x"}}},
        {"ignoring case", "Int\nINT\nint\nfoo\n", literal("iNt", false), {{1, "Int"}, {2, "INT"}, {3, "int"}}},
        {"a NUL does not end the line", std::string("a\0int\n", 6), literal("int"), {{1, std::string("a\0int", 5)}}},
        {"120,000 lines over many blocks", many, literal("mark"), everyThousandth},
        {"the same line by line", many, expression("^[m]"), everyThousandth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(searchFile(dir.write("f.txt", c.content), c.pattern), c.found);
    }
    EXPECT_EQ(searchFile(dir.write("f.txt", many), literal("mark"), true), (Found{everyThousandth[0]}));
}

// The one `outcome` goes through three failing calls. A FIFO and a directory are passed over
// silently, with neither `regular` nor `error` set, while a missing file leaves its errno value.
TEST(FileSearch, OnlyRegularFilesAreRead) {
    testing::TempDir dir;
    const std::string fifo = dir.file("fifo");
    // Nobody opens the other end of this FIFO, so a plain blocking open for reading would wait for
    // a writer and hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    LineMatcher matcher(testing::regexFunctions(), literal("x"));
    FileSearch search(matcher, false);
    FileOutcome outcome;
    EXPECT_FALSE(search.open(fifo, outcome)); // and never blocks
    EXPECT_FALSE(outcome.regular || outcome.error);
    EXPECT_FALSE(search.open(dir.path(), outcome));
    EXPECT_FALSE(outcome.regular || outcome.error);
    EXPECT_FALSE(search.open(dir.file("missing"), outcome));
    EXPECT_EQ(outcome.error, ENOENT);
}

// The seed is fixed, so a failing round comes back on the next run. Each round compares the scans
// with the standard algorithms on the same random bytes.
TEST(BlockScan, AgainstPlainLoops) {
    std::mt19937 random(27);
    // The last two bytes, 0xE4 and 0xC4, differ only in bit 0x20, just as "a" and "A" do. Ignoring
    // case must still keep them apart, since they are no ASCII letters.
    const std::string alphabet = "abAB\n_x\xe4\xc4";
    for (int round = 0; round < 2000; ++round) {
        std::string block(random() % 100, ' ');
        for (char& c : block)
            c = alphabet[random() % alphabet.size()];
        // The check for an empty block avoids a remainder by zero. Otherwise the offset is below
        // the size, so at least one byte is left to scan.
        const std::size_t offset = block.empty() ? 0 : random() % block.size(); // any alignment
        const char* begin = block.data() + offset;
        const char* end = block.data() + block.size();
        EXPECT_EQ(countLineFeeds(begin, end), static_cast<std::size_t>(std::count(begin, end, '\n')));

        std::string needle(1 + random() % 4, ' ');
        for (char& c : needle)
            c = alphabet[random() % alphabet.size()];
        const bool ignoreCase = random() % 2;
        // Testing `a` alone for a letter is enough: when both bytes agree after setting bit 0x20,
        // `b` is a letter too. "_" becomes 0x7F, which is beyond "z", and so equals only itself.
        const auto same = [&](char a, char b) {
            const bool letter = (a | 0x20) >= 'a' && (a | 0x20) <= 'z';
            return a == b || (ignoreCase && letter && (a | 0x20) == (b | 0x20));
        };
        const char* expected = std::search(begin, end, needle.begin(), needle.end(), same);
        // A literal that is not there has to give `end`, as `std::search` does. Comparing offsets
        // makes a failure print two positions.
        EXPECT_EQ(LiteralFinder(needle, ignoreCase).find(begin, end) - begin, expected - begin)
            << needle << " in " << std::string(begin, end) << (ignoreCase ? " ignoring case" : "");

        // The first of two literals, looked for again and again further on in the same block.
        const std::string other(needle.rbegin(), needle.rend());
        // The second literal is the first one reversed, so both have the same length and often
        // share bytes. A needle such as "aba" gives two equal literals, which must work as well.
        const std::vector<LiteralFinder> finders{LiteralFinder(needle, ignoreCase), LiteralFinder(other, ignoreCase)};
        FirstOfLiterals first(finders);
        // `first` is told of the block once, and then `from` only moves forward through it. That
        // is the order of calls tried here.
        first.newBlock();
        // The loop includes `from == end`, an empty range in which both searches give `end`.
        for (const char* from = begin; from <= end; from += 1 + random() % 7) {
            // A literal that is not found gives `end`, which is behind any hit, so the smaller
            // pointer is the first hit of either literal.
            const char* either = std::min(std::search(from, end, needle.begin(), needle.end(), same),
                                          std::search(from, end, other.begin(), other.end(), same));
            ASSERT_EQ(first.find(from, end) - begin, either - begin) << needle << "|" << other;
        }
    }
}

// A line has to hold one of the listed literals to match at all, and an empty list means that
// nothing is promised. In "^#[ ]*define [A-Z_]*(" the fixed runs are "#", "define " and "(", of
// which the longest is expected.
TEST(RequiredLiterals, WhatEveryMatchHolds) {
    // The byte 0xE4 is written as a literal of its own because "b" and "c" are hex digits and
    // would be read as part of the escape.
    struct Case {
        const char* pattern;
        bool regularExpression;
        bool caseSensitive;
        std::vector<std::string> literals;
    } cases[] = {
        {"a.b[(*", false, true, {"a.b[(*"}},       // literal mode: the whole pattern
        {"uint32_t", true, true, {"uint32_t"}},
        {"^#[ ]*define [A-Z_]*(", true, true, {"define "}},
        {"ab*cdef", true, true, {"cdef"}},          // a repeated atom is not counted on
        {"x\\+yz", true, true, {"yz"}},
        {"\\(abc\\)de", true, true, {"de"}},        // nor what a group holds
        {"abc\\|de", true, true, {"abc", "de"}},   // one of the alternatives
        {"ab\\|x*\\|cd", true, true, {}},         // an alternative that promises nothing
        {"\\(a\\|b\\)cd\\|[|]ef", true, true, {"cd", "ef"}}, // alternatives in a group or a class split nothing
        {"a\\.b\\*c\\tz", true, true, {"a.b*c\tz"}},
        {"\\<int\\>", true, true, {"int"}},
        {"ab\\{2,3\\}cd", true, true, {"cd"}},
        {"\xe4" "bc", true, false, {"bc"}},             // ignoring case, a letter beyond ASCII ends the run
        {"\xe4" "bc", true, true, {"\xe4" "bc"}},
        {"a\\1b", true, true, {}},               // an escape the reading does not know gives up
        {"[ab]", true, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(requiredLiterals(c.pattern, c.regularExpression, c.caseSensitive), c.literals) << c.pattern;
}

TEST(RequiredLiterals, TheScanNeverLosesALineTheMatcherTakes) {
    // Random patterns over random lines: the file search, which scans for the pattern's literal,
    // finds exactly the lines that the matcher takes one by one.
    const std::vector<std::string> pieces = {"a", "b", "A", "ab", ".", "[ab]", "[^a]", "a*", "b\\+", "a\\?",
                                             "\\(ab\\)", "^", "$", "\\<", "\\>", "\\.", " ", "\\{2\\}",
                                             "\\|", "\\1", "\\(a\\|b\\)", "*", "\\(a*\\)"};
    std::mt19937 random(4);
    testing::TempDir dir;
    const RegexFunctions& regex = testing::regexFunctions();
    for (int round = 0; round < 1000; ++round) {
        std::string content;
        std::vector<std::string> lines;
        for (int i = 0; i < 40; ++i) {
            // The length runs from 0 to 11, so empty lines occur and patterns that match nothing
            // at all are tried on them.
            std::string line(random() % 12, ' ');
            for (char& c : line)
                c = "abAB. "[random() % 6];
            lines.push_back(line);
            content += line + "\n";
        }
        std::string text;
        for (int i = 1 + static_cast<int>(random() % 5); i > 0; --i)
            text += pieces[random() % pieces.size()];
        // Three of four rounds read the text as an expression, the rest as plain text. Braces
        // evaluate their values from left to right, which keeps the random sequence the same on
        // each run.
        const Pattern pattern{text, random() % 4 != 0, random() % 2 == 0};
        REGULAR_EXPRESSION* reference = regex.create(text.c_str(), pattern.regularExpression);
        // Pieces joined at random can make a pattern that the library refuses. Such a round is
        // skipped, but the object still has to be destroyed first.
        if (regex.getErrorMessage(reference)) {
            regex.destroy(reference);
            continue;
        }
        regex.setCaseSensitive(reference, pattern.caseSensitive);
        Found expected;
        // The index starts at 0 and line numbers at 1, hence the `i + 1`.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (regex.matchLine(reference, lines[i].c_str()) > 0)
                expected.emplace_back(static_cast<std::uint32_t>(i + 1), lines[i]);
        regex.destroy(reference);
        EXPECT_EQ(searchFile(dir.write("f.txt", content), pattern), expected)
            << text << (pattern.regularExpression ? " (expression" : " (literal") << (pattern.caseSensitive ? ")" : ", any case)");
    }
}

// A trailing ".*" also takes a name without a dot: "*.*" matches "Makefile" and "name.*" matches
// "name", though not "names". Case counts, and brackets are ordinary characters, so "[ab]" does
// not match "a".
TEST(DirectoryListing, Masks) {
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.c", "a.c", true},       {"*.c", "a.C", false},       {"*.c", "a.cc", false},
        {"*.*", "Makefile", true},  {"*.*", "a.b.c", true},      {"*", "x", true},
        {"a?c", "abc", true},       {"a?c", "ac", false},        {"read*.*", "readme", true},
        {"read*.*", "read.me", true}, {"*.h*", "x.hpp", true},   {"x*y*z", "xaaybbz", true},
        {"x*y*z", "xaaybb", false}, {"name.*", "name", true},    {"name.*", "names", false},
        {"", "", true},             {"[ab]", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maskMatches(c.mask, c.name), c.matches) << c.mask << " / " << c.name;
}

// A single write bit, whoever it is for, makes a directory writable here: 0200 is enough, and 0555
// has none.
TEST(DirectoryListing, ReadOnlyWhenNoOneMayWrite) {
    const auto readOnly = [](mode_t mode) {
        struct stat info {};
        // The owner is made someone other than the current user, so an answer based on the user's
        // own access would fail for 0755.
        info.st_uid = geteuid() + 1; // someone else's system directory is still searched
        info.st_mode = S_IFDIR | mode;
        return isReadOnly(info);
    };
    for (mode_t mode : {0755u, 0775u, 0757u, 0200u})
        EXPECT_FALSE(readOnly(mode)) << std::oct << mode;
    for (mode_t mode : {0555u, 0500u, 0000u}) // also for root, who could write it anyway
        EXPECT_TRUE(readOnly(mode)) << std::oct << mode;
}

// Writing "name/f" creates the directory as well. The names cover what the walk leaves out:
// ".hidden", the read-only "ro" and the link.
TEST(DirectoryListing, SubdirectoriesTheWalkEnters) {
    testing::TempDir dir;
    for (const char* name : {"b", "a", "B", ".hidden", "ro", "with space"})
        dir.write(std::string(name) + "/f", "");
    dir.write("file", "");
    chmod(dir.file("ro").c_str(), 0500);
    // The link points to the directory "a", yet it is expected among the files and not among the
    // subdirectories, so the walk does not go through it.
    symlink("a", dir.file("link").c_str());
    const DirectoryContents contents = readDirectory(dir.path(), "*");
    // The order is by byte value, which puts "B" before "a".
    EXPECT_EQ(contents.subdirectories, (std::vector<std::string>{"B", "a", "b", "with space"}));
    EXPECT_EQ(contents.files, (std::vector<std::string>{"file", "link"})); // link: tested on opening
    EXPECT_EQ(contents.error, 0);
    const DirectoryContents missing = readDirectory(dir.file("missing"), "*");
    EXPECT_TRUE(missing.subdirectories.empty() && missing.files.empty());
    EXPECT_EQ(missing.error, ENOENT);
}

} // namespace
} // namespace znl::grep
