// Replacement texts built from templates and the spans of the last search.
#include "platform/core/memory.h"
#include "regex/regular_expression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace znl {
namespace {

// Checks the text createReplaceString builds from a template after a search has filled the spans.
// Table rows search a line first, since & and \1 to \9 refer to that match, then compare the text
// and hand it back to deleteReplaceString. The remaining tests cover a null template, the text's
// lifetime, the growth of its storage and failed allocations.
struct ReplaceCase {
    const char* pattern;
    const char* line;
    const char* replaceTemplate;
    const char* expected; ///< null: no text
};

class ReplaceTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTable, BuildsTheText) {
    const ReplaceCase& c = GetParam();
    REGULAR_EXPRESSION re(c.pattern, 1);
    const char* start = nullptr;
    const char* end = nullptr;
    ASSERT_EQ(re.searchLine(c.line, 0, start, end, 1), 1);
    char* text = re.createReplaceString(c.replaceTemplate);
    if (c.expected)
        EXPECT_STREQ(text, c.expected);
    else
        EXPECT_EQ(text, nullptr);
    re.deleteReplaceString(text);
}

// A template that yields no characters gives null, not an empty string: \3 names a group this
// pattern lacks, and \U\L\E merely switch case. A backslash before a character without special
// meaning yields that character, as \0 gives 0, and a lone one at the end stays.
INSTANTIATE_TEST_SUITE_P(
    Templates, ReplaceTable,
    ::testing::Values(ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "[\\2-\\1]", "[b-aa]"},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "&&", "aaxbaaxb"},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "\\U&", "AAXB"},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "\\u\\1\\2", "Aab"},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "\\3", nullptr},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "x\\Uy", "xy"},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "", nullptr},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "\\U\\L\\E", nullptr},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "\\\\\\&\\0\\n", "\\&0n"},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "a\\", "a\\"},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "aaxb", "\\U\\1\\E\\2", "AAb"},
                      ReplaceCase{"\\(a*\\)x\\(b*\\)", "xb", "\\u\\1\\2", "B"}, // an empty span keeps \u pending
                      ReplaceCase{"\\(A*\\)x\\(B*\\)", "AAxB", "\\L&|\\l&", "aaxb|aAxB"},
                      ReplaceCase{"\xe9\\(.\\)", "\xe9\xff", "\\U&", "\xc9\x9f"}, // Windows-1252 letters
                      ReplaceCase{"\\(a\\)", "a", "\\1\\9", "a"}));

TEST(Replace, NullTemplateGivesNull) {
    REGULAR_EXPRESSION re("a", 1);
    EXPECT_EQ(re.createReplaceString(nullptr), nullptr);
    re.deleteReplaceString(nullptr);
}

// The text must not depend on the expression that made it or on its spans: it is read after the
// inner block has destroyed that expression, and a different one releases it.
TEST(Replace, TextOutlivesItsExpression) {
    const char* start = nullptr;
    const char* end = nullptr;
    char* text = nullptr;
    {
        REGULAR_EXPRESSION re("b*", 1);
        ASSERT_EQ(re.searchLine("abbb", 1, start, end, 1), 1);
        text = re.createReplaceString("<&>");
    }
    EXPECT_STREQ(text, "<bbb>");
    REGULAR_EXPRESSION other("x", 1);
    other.deleteReplaceString(text);
}

// Storage grows to what is used, what comes and 32 more; one byte stays for the NUL.
TEST(Replace, StorageGrowsByTheInsertedLengthAndThirtyTwo) {
    REGULAR_EXPRESSION re("a*", 1);
    const char* start = nullptr;
    const char* end = nullptr;
    const std::string line(100, 'a');
    ASSERT_EQ(re.searchLine(line.c_str(), 0, start, end, 1), 1);
    struct Case {
        std::string replaceTemplate;
        unsigned long allocations;
    };
    // The first x needs 0 + 1 + 32 = 33 bytes, room for 32 characters and the NUL. The 33rd grows
    // this to 32 + 1 + 32 = 65 bytes, enough for 64, and the 65th needs a third request. With &
    // the 100 matched characters arrive at once and give 132 bytes, so 31 more fit and the 32nd
    // causes a second request.
    for (const Case& c : {Case{std::string(32, 'x'), 1}, Case{std::string(33, 'x'), 2}, Case{std::string(64, 'x'), 2},
                          Case{std::string(65, 'x'), 3}, Case{"&", 1}, Case{"&" + std::string(31, 'x'), 1},
                          Case{"&" + std::string(32, 'x'), 2}}) {
        allocation_faults::Scope faults;
        allocation_faults::disarm();
        char* text = re.createReplaceString(c.replaceTemplate.c_str());
        EXPECT_EQ(allocation_faults::attempts(), c.allocations) << c.replaceTemplate;
        ASSERT_NE(text, nullptr);
        // The & itself does not appear in the text: it is taken off the template's size and its
        // 100 characters are added.
        EXPECT_EQ(std::strlen(text), c.replaceTemplate[0] == '&' ? c.replaceTemplate.size() - 1 + 100
                                                                   : c.replaceTemplate.size());
        re.deleteReplaceString(text);
    }
}

TEST(Replace, OutOfMemoryGivesNullAndFreesTheStorage) {
    REGULAR_EXPRESSION re("a*", 1);
    const char* start = nullptr;
    const char* end = nullptr;
    ASSERT_EQ(re.searchLine("aaaa", 0, start, end, 1), 1);
    // The 40 x's outgrow the first 33 bytes, so failing request 1 refuses the initial storage and
    // failing request 2 refuses the growth, when part of the text is already written.
    for (unsigned long n = 1; n <= 2; ++n) {
        allocation_faults::Scope faults;
        allocation_faults::failRequest(n);
        EXPECT_EQ(re.createReplaceString((std::string(40, 'x') + "&").c_str()), nullptr) << n;
    }
}

} // namespace
} // namespace znl
