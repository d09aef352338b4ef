// Session fields: the directory rule, texts, the command line and the settings in a profile.
#include "tests/grep/engine_fixture.h"

#include "grep/command_line.h"
#include "grep/settings.h"
#include "platform/core/paths.h"
#include "platform/core/private_profile.h"
#include "tests/support/config_home.h"
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <filesystem>

namespace znl::grep {
namespace {

// Exercises a Session's own fields without running a search: how a directory is resolved, how
// empty texts are stored, what a command line sets, and how the settings survive a profile. The
// fixture lays out a small temporary tree, and the tests compare the directories a session reports
// with paths below it. Since relative paths may count from the session's directory or from the
// process's, a test either gives the session a directory first or moves the process for the length
// of a callback. The profile tests build on the same tree through a derived fixture.
class SessionFields : public ::testing::Test {
protected:
    void SetUp() override {
        root = fullPath(dir.path()).value();
        std::filesystem::create_directories(root + "/src/app");
        std::filesystem::create_directories(root + "/inc");
        // The quotes in the name serve the command lines that pass this folder as a quoted
        // argument with \" inside.
        std::filesystem::create_directories(root + "/my \"src\"");
        // An existing path that is not a directory, for setDirectory to refuse.
        dir.write("file.c", "");
    }

    /// Runs `work` with the process in `directory`, and back.
    template <class Work> void inDirectory(const std::string& directory, Work work) {
        // Resolved before the first chdir, because "." would afterwards name the new directory. A
        // failing ASSERT leaves only this function: the calling test goes on, without `work`
        // having run if the first chdir failed.
        const std::string previous = fullPath(".").value();
        ASSERT_EQ(chdir(directory.c_str()), 0);
        work();
        ASSERT_EQ(chdir(previous.c_str()), 0);
    }

    testing::TempDir dir;
    std::string root;
    Session session{testing::regexFunctions()};
};

TEST_F(SessionFields, ANewSessionIsAllZero) {
    EXPECT_TRUE(session.placement.empty());
    EXPECT_FALSE(session.directory || session.filters || session.pattern);
    EXPECT_EQ(session.searchType, kSearchAll);
    EXPECT_FALSE(session.recurse || session.regularExpression || session.caseSensitive || session.modal);
    EXPECT_EQ(session.callBack, nullptr);
    EXPECT_EQ(session.userData, 0);
}

// The calls form a chain, each starting from the directory the one before left, so their order
// matters.
TEST_F(SessionFields, DirectoriesCountFromTheOldOneAndAnInvalidOneKeepsIt) {
    inDirectory(root + "/inc", [&] {
        EXPECT_STREQ(session.setDirectory(nullptr), (root + "/inc").c_str()); // the current one
        EXPECT_STREQ(session.setDirectory("../src"), (root + "/src").c_str());
        // Only src holds an app folder, so this passes only if the path counts from the session's
        // directory and not from inc, where the process stands.
        EXPECT_STREQ(session.setDirectory("app"), (root + "/src/app").c_str());
        EXPECT_STREQ(session.setDirectory("../missing"), (root + "/src/app").c_str());
        EXPECT_STREQ(session.setDirectory((root + "/file.c").c_str()), (root + "/src/app").c_str());
        EXPECT_STREQ(session.setDirectory(nullptr), (root + "/src/app").c_str()); // the old one
        EXPECT_STREQ(session.setDirectory(root.c_str()), root.c_str());
        EXPECT_EQ(fullPath(".").value(), root + "/inc"); // the process never left its directory
    });
}

// Each text is set first, so that the clearing by "" or by null can be seen. The setter returns
// the stored text, or null when none is left.
TEST_F(SessionFields, EmptyTextsLeaveNone) {
    EXPECT_STREQ(session.setPattern("x"), "x");
    EXPECT_EQ(session.setPattern(""), nullptr);
    EXPECT_FALSE(session.pattern);
    EXPECT_STREQ(session.setFilters("*.c"), "*.c");
    EXPECT_EQ(session.setFilters(nullptr), nullptr);
    EXPECT_FALSE(session.filters);
}

TEST_F(SessionFields, CommandLines) {
    struct Case {
        const char* line;
        std::uint16_t type;
        bool caseSensitive, regularExpression, recurse;
        const char* pattern; ///< null: none set
        const char* filters;
        // An empty string means the root itself, as "-d.." gives when counted from inc.
        const char* directory; ///< below the test root
    };
    // Switches come first, then one pattern, and the rest is the filters as written: of the two
    // blanks in "pat  *.h" one separates and the other stays, giving " *.h". A switch is a single
    // letter, so "-rc" is -r followed by the pattern "c". Of several search types the last wins.
    // An unknown switch, a lone "-" or an unclosed quote ends the reading with no pattern set,
    // while a missing directory is passed over and the pattern after it still counts.
    const Case cases[] = {
        {R"(-r -s -d ../src "say \"hi\"" *.c *.h)", kSearchAll, false, true, true, "say \"hi\"", "*.c *.h", "/src"},
        {"-x foo *.c", kSearchAll, false, false, false, nullptr, nullptr, "/inc"},
        {"-0 -c -1", kSearchOnce, true, false, false, nullptr, nullptr, "/inc"},
        {"-rc", kSearchAll, false, true, false, "c", nullptr, "/inc"},
        {"-S -R -C -d.. word", kSearchAll, true, true, true, "word", nullptr, ""},
        {"  -D   ../src/app   pat  *.h", kSearchAll, false, false, false, "pat", " *.h", "/src/app"},
        {"-d ../missing pat *.c", kSearchAll, false, false, false, "pat", "*.c", "/inc"},
        {R"(-d "../my \"src\"" -s pat *.c)", kSearchAll, false, false, true, "pat", "*.c", "/my \"src\""},
        {R"(-d"../my \"src\"" pat)", kSearchAll, false, false, false, "pat", nullptr, "/my \"src\""},
        {R"(-d "../my src pat *.c)", kSearchAll, false, false, false, nullptr, nullptr, "/inc"},
        {R"("a \\ b\"c" x)", kSearchAll, false, false, false, "a \\ b\"c", "x", "/inc"},
        {R"("unclosed *.c)", kSearchAll, false, false, false, nullptr, nullptr, "/inc"},
        {"- pat", kSearchAll, false, false, false, nullptr, nullptr, "/inc"},
        {"", kSearchAll, false, false, false, nullptr, nullptr, "/inc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new session for each line, as a command line leaves alone what it does not mention and
        // would otherwise inherit the previous case's values.
        Session fresh{testing::regexFunctions()};
        fresh.setDirectory((root + "/inc").c_str());
        readCommandLine(fresh, c.line);
        EXPECT_EQ(fresh.searchType, c.type);
        EXPECT_EQ(fresh.caseSensitive, c.caseSensitive);
        EXPECT_EQ(fresh.regularExpression, c.regularExpression);
        EXPECT_EQ(fresh.recurse, c.recurse);
        EXPECT_EQ(fresh.pattern.value_or("<none>"), c.pattern ? c.pattern : "<none>");
        EXPECT_EQ(fresh.filters.value_or("<none>"), c.filters ? c.filters : "<none>");
        EXPECT_EQ(fresh.directory.value_or("<none>"), root + c.directory);
    }
}

// The session has no directory yet and the line names none, so it receives the process's current
// one.
TEST_F(SessionFields, ACommandLineKeepsWhatItDoesNotSetAndGivesADirectory) {
    session.setPattern("old");
    session.setFilters("*.old");
    inDirectory(root + "/inc", [&] { readCommandLine(session, "-s -r"); });
    EXPECT_EQ(session.pattern.value_or(""), "old");
    EXPECT_EQ(session.filters.value_or(""), "*.old");
    EXPECT_EQ(session.directory.value_or(""), root + "/inc");
}

class SessionSettings : public SessionFields {
protected:
    // Uses the base's dir, which is constructed before this member and destroyed after it.
    testing::ScopedConfigHome configHome{dir.file("config")};
};

TEST_F(SessionSettings, WrittenAndReadBackInTheirFormats) {
    const std::string profile = dir.file("zanola.ini");
    session.setDirectory((root + "/src").c_str());
    session.setFilters("*.c *.h");
    // The value holds an equals sign, so reading must split the line at the first one only.
    session.setPattern("a=b");
    session.searchType = kSearchNone;
    session.recurse = true;
    session.caseSensitive = true;
    // Four different numbers, because the profile orders them left, right, top, bottom: 10, 20,
    // 400, 300 is written as 10,400,20,300.
    session.placement = Placement{10, 20, 400, 300};
    session.workerThreads = 3;
    ASSERT_TRUE(writeSettings(session, profile.c_str(), "ZNLGrep"));
    EXPECT_EQ(testing::TempDir::read(profile), "[ZNLGrep]\n"
                                               "Directory=" + root + "/src\n"
                                               "Filters=*.c *.h\n"
                                               "Pattern=a=b\n"
                                               "SearchType=2\n"
                                               "SearchSubdirectories=1\n"
                                               "RegularExpressionSearch=0\n"
                                               "CaseSensitiveSearch=1\n"
                                               "ScreenCoordinates=10,400,20,300\n"
                                               "WorkerThreads=3\n");

    Session read{testing::regexFunctions()};
    // The section was written as "ZNLGrep"; the lower-case name shows that the lookup ignores
    // case.
    readSettings(read, profile.c_str(), "znlgrep");
    EXPECT_EQ(read.directory.value_or(""), root + "/src");
    EXPECT_EQ(read.filters.value_or(""), "*.c *.h");
    EXPECT_EQ(read.pattern.value_or(""), "a=b");
    EXPECT_EQ(read.searchType, kSearchNone);
    EXPECT_TRUE(read.recurse && read.caseSensitive && !read.regularExpression);
    EXPECT_EQ(read.placement.left, 10);
    EXPECT_EQ(read.placement.top, 20);
    EXPECT_EQ(read.placement.right, 400);
    EXPECT_EQ(read.placement.bottom, 300);
    EXPECT_EQ(read.workerThreads, 3u);

    // An absent text is written empty and read back as none.
    read.setPattern(nullptr);
    ASSERT_TRUE(writeSettings(read, profile.c_str(), "ZNLGrep"));
    // The default "<missing>" would come back if the key were absent, so "" proves that it was
    // written with an empty value.
    EXPECT_EQ(getPrivateProfileString("ZNLGrep", "Pattern", "<missing>", profile.c_str()), "");
    // This session still holds "a=b", so the read has to clear the pattern and not merely leave it
    // unset.
    readSettings(session, profile.c_str(), "ZNLGrep");
    EXPECT_FALSE(session.pattern);
}

TEST_F(SessionSettings, MissingKeysAndABadPlacement) {
    const std::string profile = dir.write("bad.ini", "[ZNLGrep]\nScreenCoordinates=1,2,3\nSearchType=1\n");
    // Values other than the defaults, to show that reading resets what the profile lacks, unlike a
    // command line. Three coordinates instead of four give an empty placement, not a partly filled
    // one.
    session.placement = Placement{1, 1, 50, 50};
    session.recurse = true;
    session.workerThreads = 5;
    inDirectory(root + "/inc", [&] { readSettings(session, profile.c_str(), "ZNLGrep"); });
    EXPECT_EQ(session.workerThreads, 0u); // as many as the machine has cores
    EXPECT_TRUE(session.placement.empty());
    EXPECT_EQ(session.searchType, kSearchOnce);
    EXPECT_FALSE(session.recurse);
    EXPECT_EQ(session.directory.value_or(""), root + "/inc"); // an empty value gives the current one
    EXPECT_FALSE(session.filters || session.pattern);
}

TEST_F(SessionSettings, NoFileMeansTheSystemProfile) {
    session.setPattern("sys");
    ASSERT_TRUE(writeSettings(session, nullptr, "ZNLGREP"));
    // Read through the profile function directly, so the check does not depend on readSettings
    // looking in the same place as writeSettings.
    EXPECT_EQ(getProfileString("ZNLGREP", "Pattern", ""), "sys");
    Session read{testing::regexFunctions()};
    readSettings(read, nullptr, "ZNLGREP");
    EXPECT_EQ(read.pattern.value_or(""), "sys");
}

} // namespace
} // namespace znl::grep
