// The launcher's arguments quoted again into one grep command line, read back by the real engine.
#include "grep_launcher/command_text.h"

#include "grep/session.h"
#include "platform/core/paths.h"
#include "tests/support/temp_dir.h"
#include "viewer/shell/grep_engine_binding.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace znl::launcher {
namespace {

// Each row turns an argument list into one command line, compares the text, and then lets the
// loaded engine read it into a new session to compare pattern, filters and flags. Checking both
// sides shows that the quoting written by the launcher is the quoting the engine understands.
TEST(GrepCommandText, EachArgumentStaysTheWordItWas) {
    GrepEngineBinding grep;
    ASSERT_EQ(grep.load(), nullptr);
    testing::TempDir dir;
    const std::string spaced = fullPath(dir.file("my \"dir\"")).value();
    // The directory has to exist, because a session keeps its old one when given a path that is
    // missing.
    std::filesystem::create_directories(spaced);

    // "--" is dropped and the "-foo" after it quoted, so that the engine takes it as a pattern and
    // not as options. Joined forms are split: "-rc" becomes "-r c". A backslash alone needs no
    // quotes and stays single.
    const struct {
        std::vector<std::string> arguments;
        std::string text;
        const char* pattern; ///< null: none
        const char* filters;
        bool regularExpression, recurse;
    } cases[] = {
        {{"-r", "-s", "say \"hi\" there", "*.c", "*.h"}, R"(-r -s "say \"hi\" there" *.c *.h)", "say \"hi\" there",
         "*.c *.h", true, true},
        {{"-d", spaced, "x y", "*.c"}, "-d \"" + dir.path() + "/my \\\"dir\\\"\" \"x y\" *.c", "x y", "*.c", false, false},
        {{"-d" + spaced, "x"}, "-d \"" + dir.path() + "/my \\\"dir\\\"\" x", "x", nullptr, false, false},
        {{"--", "-foo", "*.c"}, R"("-foo" *.c)", "-foo", "*.c", false, false},
        {{"-rc", "*.c"}, "-r c *.c", "c", "*.c", true, false},
        {{"a\\b", "*.c"}, "a\\b *.c", "a\\b", "*.c", false, false},
        {{"\"quoted\""}, R"("\"quoted\"")", "\"quoted\"", nullptr, false, false},
        {{"-x", "foo", "*.c"}, "-x foo *.c", nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        const std::string text = grepCommandText(c.arguments);
        EXPECT_EQ(text, c.text);
        grep::Session* session = grep.REGCreateSession();
        grep.REGReadCommandLine(session, text.c_str());
        EXPECT_EQ(session->pattern.value_or("<none>"), c.pattern ? c.pattern : "<none>") << text;
        EXPECT_EQ(session->filters.value_or("<none>"), c.filters ? c.filters : "<none>") << text;
        EXPECT_EQ(session->regularExpression, c.regularExpression) << text;
        EXPECT_EQ(session->recurse, c.recurse) << text;
        if (c.arguments.front().starts_with("-d")) {
            EXPECT_EQ(session->directory.value_or(""), spaced) << text;
        }
        // The session came from the library, so it goes back through the library's own function.
        grep.REGDeleteSession(session);
    }
}

} // namespace
} // namespace znl::launcher
