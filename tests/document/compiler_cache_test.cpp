// A compiler's answer is kept between runs until its file or the directories it named change.
#include "document/compiler_cache.h"
#include "document/compiler_query.h"
#include "preprocess/define_string_symbols.h"
#include "preprocess/symbol_table.h"
#include "tests/support/file_kinds.h"
#include "tests/support/other_user.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace znl {
namespace {

using testing::TempDir;

// Asks a shell script that plays the compiler for its macros and search list, with the cache kept
// in a temporary directory, and tells a kept answer from a new one by how often the script has
// run. Most tests go through ask(), which checks the facts and returns the running total, so they
// state totals and not differences. They then change the directories, the script or the entry file
// and expect one more run. The tests outside the fixture hand text straight to readCacheEntry and
// readCompilerFacts and start no program.
class CompilerCache : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the first query, so that entries land below dir_ and not in the user's own
        // cache; the 1 replaces a value already in the environment.
        setenv("XDG_CACHE_HOME", dir_.file("cache").c_str(), 1);
        writeCompiler("");
        // The script lists sys, so it has to exist; later stays absent until a test creates it,
        // which makes the script's "nonexistent" line true.
        std::filesystem::create_directories(dir_.file("sys"));
    }
    /// A compiler that counts its runs in a file beside it and names one missing and one listed
    /// directory; `listLine` is one more line of its search list.
    void writeCompiler(const std::string& listLine) {
        // Macros go to standard output and the search list to standard error. The arguments are
        // ignored, so the answer is the same however the script is asked.
        compiler_ = dir_.write("cc",
                               "#!/bin/sh\n"
                               "echo run >> \"" + dir_.file("runs") + "\"\n"
                               "echo '#define __FAKE__ 1'\n"
                               "echo 'ignoring nonexistent directory \"" + dir_.file("later") + "\"' >&2\n"
                               "echo '#include <...> search starts here:' >&2\n"
                               "echo ' " + dir_.file("sys") + "' >&2\n"
                               "echo '" + listLine + "' >&2\n"
                               "echo 'End of search list.' >&2\n");
        ::chmod(compiler_.c_str(), 0755);
    }
    /// The one entry file of the cache.
    std::string entryFile() const {
        // The first regular file found is taken, so this holds only while the cache has a single
        // entry. Call it after a query: the iterator throws if the directory does not exist.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.file("cache")))
            if (entry.is_regular_file())
                return entry.path().string();
        return "<none>";
    }
    // The variable outlives the test object, so it is removed here lest later tests in the process
    // get a path into this test's directory.
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

    /// Asks the compiler and returns how often it has run so far.
    std::size_t ask() {
        CompilerFacts facts;
        std::string problem;
        EXPECT_TRUE(queryCompiler(compiler_, facts, problem)) << problem;
        // Checked on every call, so a kept answer has to give the same facts as a run, and later
        // must not turn up as an include directory.
        EXPECT_EQ(facts.defineEntries, std::vector<std::string>{"__FAKE__=1"});
        EXPECT_EQ(facts.includeDirectories, std::vector<std::string>{dir_.file("sys")});
        const std::string runs = TempDir::read(dir_.file("runs"));
        // Each run appends "run\n", four bytes, so 8 bytes are 2 runs. The missing file is handled
        // apart because "<missing>" has nine characters and would count as 2.
        return runs == "<missing>" ? 0 : runs.size() / 4;
    }

    TempDir dir_;
    std::string compiler_;
    testing::ScriptedUi ui_;
};

TEST_F(CompilerCache, AnswersAgainWithoutRunningTheCompiler) {
    EXPECT_EQ(ask(), 1u);
    EXPECT_EQ(ask(), 1u);
}

TEST_F(CompilerCache, AsksAgainWhenTheSearchListCouldHaveChanged) {
    EXPECT_EQ(ask(), 1u);
    // The script still prints the same text, so only the directory's appearance can bring about
    // the second run.
    std::filesystem::create_directories(dir_.file("later")); // headers were installed
    EXPECT_EQ(ask(), 2u);
    std::filesystem::remove_all(dir_.file("sys"));
    // queryCompiler is called directly because ask() also demands sys among the include
    // directories, and sys has just been removed.
    CompilerFacts facts;
    std::string problem;
    EXPECT_TRUE(queryCompiler(compiler_, facts, problem)) << problem; // a listed directory is gone: it runs again
    EXPECT_EQ(TempDir::read(dir_.file("runs")).size() / 4, 3u);
}

TEST_F(CompilerCache, AsksAgainWhenTheCompilerChanged) {
    EXPECT_EQ(ask(), 1u);
    // The added line is a shell comment: the answer stays the same and only the file differs.
    dir_.write("cc", TempDir::read(compiler_) + "# upgraded\n");
    EXPECT_EQ(ask(), 2u);
}

TEST_F(CompilerCache, ADamagedEntryIsIgnoredAndRebuilt) {
    EXPECT_EQ(ask(), 1u);
    const std::string entry = entryFile();
    const std::string whole = TempDir::read(entry);
    // The identity line is kept intact in the damaged texts, so that what follows it is the reason
    // they are refused.
    const std::string identity = whole.substr(0, whole.find('\n'));
    // After the identity come a line with two sizes and then the bytes. The texts try sizes at or
    // beyond the 64-bit limit, a negative one, too few bytes (5 promised, 3 there), one too many
    // (1 + 1 promised, 3 there) and lines that break off.
    const std::string damaged[] = {
        identity + "\n18446744073709551615 0\n",
        identity + "\n3000000000 0\nshort",
        identity + "\n0 18446744073709551615\n",
        identity + "\n99999999999999999999999 0\n",
        identity + "\n-1 0\n",
        identity + "\n5 0\nabc",
        identity + "\n1 1\nabc",
        identity + "\n1 1",
        identity,
    };
    std::size_t runs = 1;
    for (const std::string& text : damaged) {
        // write() takes a name relative to dir_, so the directory and its slash are cut off the
        // entry's path.
        dir_.write(entry.substr(dir_.path().size() + 1), text);
        EXPECT_EQ(ask(), ++runs) << text;
        EXPECT_EQ(TempDir::read(entry), whole) << "rebuilt after " << text;
        EXPECT_EQ(ui_.shownTexts(), std::vector<std::string>{"Note: The cached answer " + entry + " is damaged; asked again."})
            << text;
        // Emptied so that the next round compares its own note only.
        ui_.takeBoxes();
    }
    EXPECT_EQ(ask(), runs);
}

// The cache is the user's alone; an entry someone else could have written is never believed, and
// one that is no file is never read (a FIFO would block, /dev/zero never end).
TEST_F(CompilerCache, OnlyTheUsersOwnEntriesAreBelieved) {
    EXPECT_EQ(ask(), 1u);
    const std::string entry = entryFile();
    const std::string whole = TempDir::read(entry);
    struct stat info {};
    ASSERT_EQ(::stat(std::filesystem::path(entry).parent_path().c_str(), &info), 0);
    // The mask drops the file type but keeps the set-id and sticky bits, so none of those may be
    // set either.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(entry.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const passwd* other = testing::nobodyUser();
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* told;
    };
    // Each lambda spoils the sound entry that the round before left behind. The last one has sizes
    // that agree with its bytes, 0 and 0, yet an answer without any output counts as damaged.
    const Case cases[] = {
        {"writable by all", [&] { ::chmod(entry.c_str(), 0666); }, "may be written by other users, so it is ignored"},
        {"writable by the group", [&] { ::chmod(entry.c_str(), 0620); }, "may be written by other users, so it is ignored"},
        {"another owner", [&] { ASSERT_EQ(::chown(entry.c_str(), other ? other->pw_uid : 0, other ? other->pw_gid : 0), 0); },
         "belongs to another user, so it is ignored"},
        {"FIFO", [&] { std::filesystem::remove(entry); testing::makeFifo(entry); }, "is not a regular file, so it is ignored"},
        // Not /dev/zero itself: a writer that followed the link would replace the machine's device.
        {"link to a FIFO", [&] { std::filesystem::remove(entry); std::filesystem::create_symlink(testing::makeFifo(dir_.file("fifo")), entry); },
         "is not a regular file, so it is ignored"},
        {"empty answer", [&] { dir_.write(entry.substr(dir_.path().size() + 1), whole.substr(0, whole.find('\n')) + "\n0 0\n"); },
         "is damaged"},
    };
    std::size_t runs = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving before ++runs keeps the expected total right for the cases that follow.
        if (std::string(c.name) == "another owner" && (!other || ::geteuid() != 0))
            continue; // only root can give a file away
        c.make();
        EXPECT_EQ(ask(), ++runs);
        EXPECT_EQ(ui_.shownTexts(), std::vector<std::string>{"Note: The cached answer " + entry + " " + c.told + "; asked again."});
        ui_.takeBoxes();
        EXPECT_EQ(TempDir::read(entry), whole) << "the compiler's own answer in its place";
        // lstat does not follow links, so a link left in place of the entry would show up here.
        ASSERT_EQ(::lstat(entry.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(info.st_uid, ::geteuid());
    }
    EXPECT_EQ(ask(), runs);
    EXPECT_TRUE(ui_.shownTexts().empty());
}

TEST_F(CompilerCache, ABlankLineInTheSearchListNamesNoDirectory) {
    // Replaces the script from SetUp before the first query. A blank entry taken for a directory
    // would fail the comparison in ask().
    writeCompiler("   ");
    EXPECT_EQ(ask(), 1u);
    EXPECT_EQ(ask(), 1u);
}

TEST(CompilerCacheEntry, ReadsBackWhatWasKept) {
    ProgramOutput output{"#define A 1\n", "line\n\0with NUL", 0};
    // Appended with an explicit length, since a C string would end at the NUL; the entry has to
    // carry that byte too.
    output.standardError += std::string(1, '\0');
    const auto read = readCacheEntry(cacheEntry("cc [x]", output), "cc [x]");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->standardOutput, output.standardOutput);
    EXPECT_EQ(read->standardError, output.standardError);
    // The identity must match as a whole: neither one of equal length nor a mere prefix of it gets
    // the answer.
    EXPECT_FALSE(readCacheEntry(cacheEntry("cc [x]", output), "cc [y]"));
    EXPECT_FALSE(readCacheEntry(cacheEntry("cc [x]", output), "cc ["));
}

TEST(CompilerOutput, EntriesThatWouldBreakTheDefineStringAreLeftOutOneByOne) {
    // Entries are joined with ';' in the define string, so one bad value could spoil its
    // neighbours. STRING holds both a ';' and an open quote, and the quote is the reason given.
    // The NUL line passes its length, 15, because the literal would otherwise end after "a".
    const struct {
        std::string line;
        const char* reason;
    } cases[] = {
        {"#define QUOTE 'x", "its value holds an unclosed quote"},
        {"#define STRING \"a;b", "its value holds an unclosed quote"},
        {"#define SEMI a;b", "its value holds ';'"},
        {"#define 1DIGIT 2", "its name starts with a digit"},
        {std::string("#define NUL a\0b", 15), "its value holds a NUL byte"},
    };
    for (const auto& c : cases) {
        CompilerFacts facts;
        readCompilerFacts({"#define BEFORE 1\n" + c.line + "\n#define AFTER 2\n", "", 0}, facts);
        EXPECT_EQ(facts.defineEntries, (std::vector<std::string>{"BEFORE=1", "AFTER=2"})) << c.line;
        ASSERT_EQ(facts.leftOut.size(), 1u) << c.line;
        EXPECT_STREQ(facts.leftOut[0].reason, c.reason) << c.line;

        // The joined string is entered in a real table as well: exactly two symbols show that
        // nothing of the bad line got through.
        Owned<SYMBOL_TABLE> table = SYMBOL_TABLE::create(0, 0);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(enterDefineString(*table, facts.defineString().c_str(), true), DefineStringResult::Entered);
        EXPECT_TRUE(table->isDefined("AFTER", 1)) << c.line;
        EXPECT_EQ(table->count(), 2u) << c.line;
    }
}

TEST(CompilerOutput, QuotedSeparatorsAndEscapesStayInTheirEntry) {
    CompilerFacts facts;
    // A ';' within quotes does not end an entry, and the escaped quote in '\'' does not close the
    // constant.
    readCompilerFacts({"#define S \"a;b\"\n#define C ';'\n#define E '\\''\n#define F(x) x;\n", "", 0}, facts);
    EXPECT_EQ(facts.defineEntries, (std::vector<std::string>{"S=\"a;b\"", "C=';'", "E='\\''"}));
    // A function-like macro keeps its parameters as a -D does, where ';' separates nothing.
    ASSERT_EQ(facts.functionMacros.size(), 1u);
    EXPECT_EQ(facts.functionMacros[0].text, "F(x)=x;");
    EXPECT_TRUE(facts.leftOut.empty());
}

} // namespace
} // namespace znl
