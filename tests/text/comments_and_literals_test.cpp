// Finding characters outside char and string literals, and finding comments.
#include "text/comments_and_literals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace znl {
namespace {

struct SetCase {
    const char* text;
    const char* set;
    int found; ///< index of the character found, or -1
};

const SetCase kSetCases[] = {
    {"a{b", "{}", 1},
    {"", "{}", -1},
    {"abc", "{}", -1},
    {"'{' }", "{}", 4},
    {"\"{}\" {", "{}", 5},
    {"'\"' {", "{}", 4},           // a double quote in a char literal opens no string
    {"\"'\" {", "{}", 4},          // nor a single quote in a string a char literal
    {"'\\'' {", "{}", 5},          // an escaped quote does not close the literal
    {"\"\\\"{\" {", "{}", 6},
    {"\"\\\\\" {", "{}", 5},       // an escaped backslash does not escape the quote after it
    {"\\'{' }", "{}", 5},          // an escaped quote outside still opens a literal
    {"\\{", "{}", 1},              // an escaped character outside literals is still found
    {"\"open {", "{}", -1},        // an unclosed literal runs to the end
    {"'x{", "{}", -1},
    {"A=\"x;y\";B", ";", 7},       // the separator of define strings
    {"A=';';B", ";", 5},
    {"a\\\\b", "\\", 2},           // only an escaped backslash can be found
    {"'a' \"b\"", "'\"", -1},      // quotes never are
};

TEST(FindOutsideLiterals, FindsTheFirstCharacterOfTheSetOutsideLiterals) {
    for (const SetCase& c : kSetCases) {
        const char* found = findOutsideLiterals(c.text, StopTable(c.set));
        EXPECT_EQ(found ? found - c.text : -1, c.found) << "[" << c.text << "] set [" << c.set << "]";
    }
}

/// The walk over literals character by character, as its rules are written: the fast walk must
/// agree with it everywhere.
const char* referenceFindOutsideLiterals(const char* text, const char* set) {
    bool escape = false;
    bool inChar = false;
    bool inString = false;
    for (; *text; ++text) {
        const char c = *text;
        if (c == '\\' && !escape) {
            escape = true;
            continue;
        }
        if (c == '\'' && !inString)
            inChar = inChar ? escape : true;
        else if (c == '"' && !inChar)
            inString = inString ? escape : true;
        else if (!inChar && !inString && std::strchr(set, c))
            return text;
        escape = false;
    }
    return nullptr;
}

TEST(FindOutsideLiterals, AgreesWithTheCharacterByCharacterRulesOnRandomTexts) {
    const char alphabet[] = "a{}'\"\\/";
    const char* const sets[] = {"{}", "/", "\\", "'{"};
    std::mt19937 random(4711);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 12, ' ');
        for (char& c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        for (const char* set : sets) {
            const char* expected = referenceFindOutsideLiterals(text.c_str(), set);
            const char* found = findOutsideLiterals(text.c_str(), StopTable(set));
            ASSERT_EQ(found, expected) << "[" << text << "] set [" << set << "]";
        }
    }
}

struct CommentCase {
    const char* text;
    bool inside; ///< the text begins inside a block comment
    bool found;
    int start; ///< index of the comment's start
    int end;   ///< index after its end, or -1 when it does not close
};

const CommentCase kCommentCases[] = {
    {"", false, false, 0, 0},
    {"a = b / c;", false, false, 0, 0},
    {"a // b", false, true, 2, 6},
    {"a /* b */ c", false, true, 2, 9},
    {"a /* b */ c /* d */", false, true, 2, 9}, // the first one only
    {"a /* b", false, true, 2, -1},
    {"/*/", false, true, 0, -1},             // opens without closing
    {"/**/x", false, true, 0, 4},
    {"a / b // c", false, true, 6, 10},      // a lone slash is no comment
    {"s = \"//\";", false, false, 0, 0},     // comment openers in literals are text
    {"c = '/*';", false, false, 0, 0},
    {"c = '\"'; // x", false, true, 9, 13},
    {"/* \"*/\" */", false, true, 0, 6},     // quotes do not count inside a comment
    {"x */ y", true, true, 0, 4},
    {"x \" */ y", true, true, 0, 6},
    {"no close", true, true, 0, -1},
    {"", true, true, 0, -1},
};

TEST(FindComment, ReportsTheFirstCommentWithItsBounds) {
    for (const CommentCase& c : kCommentCases) {
        CommentBounds comment{};
        const bool found = findComment(c.text, c.inside, &comment);
        ASSERT_EQ(found, c.found) << "[" << c.text << "]";
        if (!found)
            continue;
        EXPECT_EQ(comment.start - c.text, c.start) << "[" << c.text << "]";
        EXPECT_EQ(comment.end ? comment.end - c.text : -1, c.end) << "[" << c.text << "]";
    }
}

TEST(FindComment, CallsFromEachEndWalkEveryCommentOfALine) {
    const char* text = "a /* b */ \"/*\" c /**/ d // e";
    std::vector<std::string> comments;
    CommentBounds comment{};
    for (const char* from = text; findComment(from, false, &comment) && comment.end; from = comment.end)
        comments.emplace_back(comment.start, comment.end);
    EXPECT_EQ(comments, (std::vector<std::string>{"/* b */", "/**/", "// e"}));
}

} // namespace
} // namespace znl
