// The flat face of the library: handles, null handles and the version check.
#include "platform/core/memory.h"
#include "regex/library.h"

#include <gtest/gtest.h>

namespace {

using znl::REGULAR_EXPRESSION;

// Exercises the library's flat functions, which work on a REGULAR_EXPRESSION pointer as a handle.
// RECreate makes the handle, searches leave their match in it for RECreateReplaceString to use,
// and REDelete ends it. A handle can exist without a usable pattern, so callers ask REParsed; the
// functions also have to accept a null handle.
TEST(FlatFace, VersionAndCompatibility) {
    EXPECT_EQ(REGetVersion(), 0x0210u);
    EXPECT_EQ(RECheckCompatibility(0x0210, 0), nullptr);
    // A size of 0 passes without being compared; another size must equal that of the structure.
    EXPECT_EQ(RECheckCompatibility(0x0210, sizeof(REGULAR_EXPRESSION)), nullptr);
    EXPECT_STREQ(RECheckCompatibility(0x0211, 0), "RE DLL is rather old!");
    EXPECT_STREQ(RECheckCompatibility(0x020F, 0), "RE DLL is rather new!");
    EXPECT_STREQ(RECheckCompatibility(0x0210, sizeof(REGULAR_EXPRESSION) + 2),
                 "RE Structure size is not compatible with DLL!");
    // The version is checked before the size.
    EXPECT_STREQ(RECheckCompatibility(0x0300, 3), "RE DLL is rather old!");
}

TEST(FlatFace, NullExpressions) {
    const char* start = nullptr;
    const char* end = nullptr;
    // With a null handle, functions that return a value answer 0 or null.
    EXPECT_EQ(REParsed(nullptr), 0);
    REDelete(nullptr);
    EXPECT_EQ(REGetError(nullptr), nullptr);
    EXPECT_EQ(REGetErrorMessage(nullptr), nullptr);
    RESetCaseSensitive(nullptr, 0);
    EXPECT_EQ(REMatchLine(nullptr, "a"), 0);
    EXPECT_EQ(RESearchLine(nullptr, "a", 0, &start, &end), 0);
    EXPECT_EQ(RESearchLineBackward(nullptr, "a", 0, &start, &end), 0);
    EXPECT_EQ(RECreateReplaceString(nullptr, "&"), nullptr);
    REDeleteReplaceString(nullptr, nullptr);
}

TEST(FlatFace, SearchesAndReplaces) {
    REGULAR_EXPRESSION* re = RECreate("\\(b\\+\\)", 1);
    ASSERT_NE(re, nullptr);
    EXPECT_EQ(REParsed(re), 1);
    EXPECT_EQ(REGetErrorMessage(re), nullptr);
    EXPECT_EQ(REMatchLine(re, "abba"), 1);
    EXPECT_EQ(REMatchLine(re, "aBBa"), 0);
    // The flag takes effect at the next match, without compiling the pattern again.
    RESetCaseSensitive(re, 0);
    EXPECT_EQ(REMatchLine(re, "aBBa"), 1);

    const char* line = "xb bb b";
    const char* start = nullptr;
    const char* end = nullptr;
    // From offset 2 the first match is "bb" at 3 to 5, the end being exclusive.
    ASSERT_EQ(RESearchLine(re, line, 2, &start, &end), 1);
    EXPECT_EQ(start, line + 3);
    EXPECT_EQ(end, line + 5);
    // Both & and \1 stand for "bb" here, which gives "<bbbb>". This has to follow the search, as
    // the text comes from its match.
    char* text = RECreateReplaceString(re, "<&\\1>");
    EXPECT_STREQ(text, "<bbbb>");
    REDeleteReplaceString(re, text);

    // The match found starts at 3, the head of the run, although the b at 4 would match by itself.
    ASSERT_EQ(RESearchLineBackward(re, line, 5, &start, &end), 1);
    EXPECT_EQ(start, line + 3);
    // Callers that need only the answer may pass null for both ends.
    EXPECT_EQ(RESearchLine(re, line, 2, nullptr, nullptr), 1);
    EXPECT_EQ(RESearchLineBackward(re, line, 0, &start, &end), 0);
    REDelete(re);
}

TEST(FlatFace, FailedPatternReportsItsMessage) {
    REGULAR_EXPRESSION* re = RECreate("[z-a]", 1);
    ASSERT_NE(re, nullptr);
    EXPECT_EQ(REParsed(re), 0);
    EXPECT_STREQ(REGetErrorMessage(re), "First character is greater thatn second character.");
    ASSERT_NE(REGetError(re), nullptr);
    // Offset 4 of the pattern, just after the reversed range.
    EXPECT_EQ(*REGetError(re), ']');
    EXPECT_EQ(REMatchLine(re, "a"), 0);
    // Trying to match replaces the compile message, so it has to be read before that.
    EXPECT_STREQ(REGetErrorMessage(re), "Not initialized!");
    REDelete(re);
}

TEST(FlatFace, CreateReturnsNullWithoutMemoryForTheRecord) {
    znl::allocation_faults::Scope faults;
    // The first request is for the record itself. When a later one fails, the record exists and
    // carries the message instead.
    znl::allocation_faults::failRequest(1);
    EXPECT_EQ(RECreate("a", 1), nullptr);
}

} // namespace
