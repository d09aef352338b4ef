// Splitting a configured command into the words of an argument vector, as a shell would, and
// quoting a word for it.
#include "platform/core/command_words.h"

#include <gtest/gtest.h>

namespace znl {
namespace {

// Checks that a command line is split by shell-like quoting rules without anything being expanded
// or run. The second test feeds the output of the quoting function back into the splitter, so the
// two must agree on every awkward character.
TEST(CommandWords, QuotesAndBackslashesAsAShellReadsThem) {
    using Words = std::vector<std::string>;
    // Adjacent quoted and bare pieces join, so x'y'"z" becomes xyz, while '' and "" standing alone
    // give empty words. An empty command gives an empty list, which is still a success.
    const struct {
        const char* command;
        Words words;
    } cases[] = {
        {"gedit", {"gedit"}},
        {"  code \t--reuse-window  ", {"code", "--reuse-window"}},
        {"'/opt/My Editor/bin/ed' -n", {"/opt/My Editor/bin/ed", "-n"}},
        {R"(ed "a \"b\" \\ \$c" d\ e)", {"ed", R"(a "b" \ \$c)", "d e"}},
        {R"(x'y'"z" '' "")", {"xyz", "", ""}},
        {"ed ; rm -rf / $(id) `id` > out", {"ed", ";", "rm", "-rf", "/", "$(id)", "`id`", ">", "out"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto words = splitCommandWords(c.command);
        ASSERT_TRUE(words) << c.command;
        EXPECT_EQ(*words, c.words) << c.command;
    }
    // An open quote or a lone final backslash yields no result at all, not a partial list.
    for (const char* broken : {"ed 'open", "ed \"open", "ed trailing\\"})
        EXPECT_FALSE(splitCommandWords(broken)) << broken;
}

TEST(CommandWords, AQuotedWordSplitsBackWhole) {
    // The extra word "next" shows that the quoting closes properly and does not swallow what
    // follows.
    for (const std::string word : {"plain", "", "two words", "it's", "'\"$(id) \\ `x`;"}) {
        const auto words = splitCommandWords(quotedCommandWord(word) + " next");
        ASSERT_TRUE(words) << word;
        EXPECT_EQ(*words, (std::vector<std::string>{word, "next"}));
    }
}

} // namespace
} // namespace znl
