// The walk over a real directory tree, slice by slice without a window: exact result lines and
// item values for each search type and option, masks, errors, cancelling and notifications.
#include "tests/grep/engine_fixture.h"

#include "platform/core/paths.h"
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <map>

namespace znl::grep {
namespace {

using testing::isDoneLine;
using testing::linesOf;
using testing::ResultLines;
using testing::runToEnd;

constexpr std::time_t kFileTime = 1700000000; // shown in UTC as below
constexpr const char* kFileDate = "Tue Nov 14 22:13:20 2023";

/// Nested folders, a hidden and a read-only folder, links that would loop, files with and
/// without a final line feed, CRLF, a path with spaces and a line beyond the length limit.
class TreeSearch : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        tzset();
        root = fullPath(dir.path()).value();
        add("a.c", "int main;\nreturn 0;\n");
        add("b.h", "int x;\nint y");
        add("crlf.c", "foo\r\nint z;\r\n");
        add("long.c", "int before;\n" + std::string(600, 'x') + "\nint after;\n");
        add("Makefile", "int make\n");
        add("notes.txt", "int notes\n");
        add("sub/c.c", "int c;\nint c2;\n");
        add("sub/deep/d.c", "int deep;\n");
        add("with space/s p.c", "int spaced;\n");
        add(".hidden/h.c", "int hidden;\n");
        add("readonly/r.c", "int readonly;\n");
        chmod(dir.file("readonly").c_str(), 0555);
        symlink(".", dir.file("loop").c_str());
        symlink("..", dir.file("sub/up").c_str());
        symlink("self.c", dir.file("sub/self.c").c_str());
        session.setDirectory(root.c_str());
    }

    void add(const std::string& name, const std::string& content) {
        const std::string path = dir.write(name, content);
        const timespec times[2] = {{kFileTime, 0}, {kFileTime, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        sizes[name] = content.size();
    }

    /// Starts a search of `pattern` over `filters` and runs it to its end; the lines before the
    /// end line, which is checked here because it holds the time taken.
    ResultLines search(const char* pattern, const char* filters) {
        session.setPattern(pattern);
        session.setFilters(filters);
        EXPECT_EQ(startSearch(session), kRunAllWindows);
        runToEnd(session);
        ResultLines lines = linesOf(session.results);
        EXPECT_TRUE(!lines.empty() && isDoneLine(lines.back().first)) << lines.back().first;
        EXPECT_EQ(lines.back().second, kOtherLineItem);
        lines.pop_back();
        return lines;
    }

    // Builders of the expected lines.
    void header(const char* pattern, const char* filters) {
        expected = {{"Directory: " + root, -2}, {std::string("Pattern: ") + pattern, -2},
                    {std::string("Filters: ") + filters, -2}, {"...", -2}};
    }
    void mask(const std::string& mask) {
        expected.insert(expected.end(), {{"...", -2}, {"Searching Mask: " + root + "/" + mask, -2}, {"...", -2}});
    }
    void file(const std::string& name) {
        fileIndex = static_cast<std::ptrdiff_t>(expected.size());
        expected.emplace_back("--- FILE: " + root + "/" + name + "  Size: " + std::to_string(sizes.at(name)) +
                                  "  Date: " + kFileDate,
                              -1);
    }
    void match(const char* numberedText) { expected.emplace_back(numberedText, fileIndex); }

    testing::TempDir dir;
    std::string root;
    std::map<std::string, std::size_t> sizes;
    Session session{testing::regexFunctions()};
    ResultLines expected;
    std::ptrdiff_t fileIndex = -1;
};

TEST_F(TreeSearch, AllMatchesOfEveryMaskDepthFirstInNameOrder) {
    session.recurse = true;
    const ResultLines lines = search("int", "*.c *.h");
    header("int", "*.c *.h");
    mask("*.c");
    file("a.c");
    match("     1: int main;");
    file("crlf.c");
    match("     2: int z;");
    file("long.c"); // the line beyond the limit ends the file: "int after;" is not searched
    match("     1: int before;");
    file("sub/c.c");
    match("     1: int c;");
    match("     2: int c2;");
    file("sub/deep/d.c");
    match("     1: int deep;");
    file("with space/s p.c");
    match("     1: int spaced;");
    mask("*.h");
    file("b.h");
    match("     1: int x;");
    match("     2: int y"); // the last line, without a line feed
    EXPECT_EQ(lines, expected);
}

TEST_F(TreeSearch, AFileWhoseReadFailsIsReportedByNameAndTheWalkGoesOn) {
    // Reading this process's memory at offset 0 fails with EIO: an unmapped page.
    ASSERT_EQ(symlink("/proc/self/mem", dir.file("broken.c").c_str()), 0);
    const ResultLines lines = search("int", "*.c");
    header("int", "*.c");
    mask("*.c");
    file("a.c");
    match("     1: int main;");
    expected.emplace_back("... cannot read " + root + "/broken.c: " + std::strerror(EIO) + " ...", -2);
    file("crlf.c");
    match("     2: int z;");
    file("long.c");
    match("     1: int before;");
    EXPECT_EQ(lines, expected);
}

TEST_F(TreeSearch, SearchTypesAndOptions) {
    using Files = std::vector<std::pair<std::string, std::vector<const char*>>>; // each with its matches
    struct Case {
        const char* name;
        std::uint16_t type;
        bool recurse;
        bool regularExpression;
        bool caseSensitive;
        const char* pattern;
        const char* filters;
        Files files;
    };
    const Case cases[] = {
        {"Once lists the first match of each file", kSearchOnce, true, false, true, "int", "sub/*.c",
         {{"sub/c.c", {"     1: int c;"}}, {"sub/deep/d.c", {"     1: int deep;"}}}},
        {"without recursion only the directory itself", kSearchAll, false, false, true, "int", "*.h",
         {{"b.h", {"     1: int x;", "     2: int y"}}}},
        {"ignoring case", kSearchAll, false, false, false, "INT Y", "*.h", {{"b.h", {"     2: int y"}}}},
        {"case-sensitive", kSearchAll, false, false, true, "INT Y", "*.h", {}},
        {"regular expression, CRLF lines end before their CR", kSearchAll, false, true, true, "^int [a-z]*;$",
         "*.c",
         {{"a.c", {"     1: int main;"}}, {"crlf.c", {"     2: int z;"}}, {"long.c", {"     1: int before;"}}}},
        {"None lists every file a mask names, *.* with or without extension", kSearchNone, false, false, true,
         "int", "*.*",
         {{"Makefile", {}}, {"a.c", {}}, {"b.h", {}}, {"crlf.c", {}}, {"long.c", {}}, {"notes.txt", {}}}},
        {"None without a pattern still lists the files", kSearchNone, false, false, true, "", "*.h",
         {{"b.h", {}}}},
        {"All without a pattern lists no file", kSearchAll, true, false, true, "", "*.c", {}},
        {"a mask that names no file", kSearchAll, true, false, true, "int", "*.none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.searchType = c.type;
        session.recurse = c.recurse;
        session.regularExpression = c.regularExpression;
        session.caseSensitive = c.caseSensitive;
        const ResultLines lines = search(c.pattern, c.filters);
        header(c.pattern, c.filters);
        mask(c.filters);
        for (const auto& [name, matches] : c.files) {
            file(name);
            for (const char* m : matches)
                match(m);
        }
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(TreeSearch, AMaskCountsFromTheSessionsDirectory) {
    add("inc/i.h", "int i;\n");
    std::filesystem::create_directory(dir.file("app"));
    session.setDirectory((root + "/app").c_str());
    const ResultLines lines = search("int", "../inc/*.h");
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[5].first, "Searching Mask: " + root + "/inc/*.h");
    EXPECT_EQ(lines[7].first.substr(0, 10 + root.size() + 8), "--- FILE: " + root + "/inc/i.h");
    EXPECT_EQ(lines[8], (std::pair<std::string, std::ptrdiff_t>{"     1: int i;", 7}));
}

TEST_F(TreeSearch, ErrorsAtTheStartLeaveTheSessionIdle) {
    session.regularExpression = true;
    session.setPattern("*");
    session.setFilters("*.c");
    EXPECT_EQ(startSearch(session), kRunRefused);
    EXPECT_FALSE(session.walk.working);
    header("*", "*.c");
    expected.emplace_back("Unexpected * modifier!", -2);
    EXPECT_EQ(linesOf(session.results), expected);
}

TEST_F(TreeSearch, NoFiltersEndsAtOnce) {
    session.setPattern("int");
    ASSERT_EQ(startSearch(session), kRunAllWindows);
    EXPECT_EQ(runToEnd(session), 1);
    ASSERT_EQ(session.results.size(), 5u);
    EXPECT_EQ(session.results[3].text, "...");
    EXPECT_TRUE(isDoneLine(session.results[4].text));
}

TEST_F(TreeSearch, CancelEndsAtTheNextSlice) {
    session.recurse = true;
    session.setPattern("int");
    session.setFilters("*.c");
    ASSERT_EQ(startSearch(session), kRunAllWindows);
    for (int i = 0; i < 3; ++i)
        timeSlice(session);
    cancelSearch(session);
    EXPECT_TRUE(session.walk.working);
    timeSlice(session);
    EXPECT_FALSE(session.walk.working);
    const std::size_t n = session.results.size();
    EXPECT_EQ(session.results[n - 2].text, "... cancelled ...");
    EXPECT_TRUE(isDoneLine(session.results[n - 1].text));
    EXPECT_EQ(session.walk.expression, nullptr);
    EXPECT_FALSE(session.walk.file.isOpen());
}

TEST_F(TreeSearch, EverySliceDoesOneStep) {
    session.recurse = true;
    session.setPattern("int");
    session.setFilters("*.h");
    ASSERT_EQ(startSearch(session), kRunAllWindows);
    // 1 the mask, its listing and b.h; 2-3 its lines; 4 its end; 5 down into sub; 6 sub's listing
    // and down into sub/deep; 7 its listing, back up and into "with space"; 8 its listing and back
    // up to the end of the tree; 9 no mask left.
    EXPECT_EQ(runToEnd(session), 9);
}

struct Heard {
    std::vector<std::uint16_t> codes;
    std::uint16_t answer = kRunBySlices;
};

std::uint16_t record(Session* session, std::uint16_t code, std::uint16_t, std::intptr_t) {
    auto* heard = reinterpret_cast<Heard*>(session->userData);
    heard->codes.push_back(code);
    return code == kNotifyStarting ? heard->answer : 0;
}

TEST_F(TreeSearch, AModelessSessionAsksHowToRunAndHearsTheEnd) {
    Heard heard;
    session.userData = reinterpret_cast<std::intptr_t>(&heard);
    session.callBack = record;
    session.setPattern("int");
    session.setFilters("*.h");

    session.results.add("kept");
    heard.answer = kRunRefused;
    EXPECT_EQ(startSearch(session), kRunRefused);
    EXPECT_EQ(linesOf(session.results), (ResultLines{{"kept", -2}}));

    heard.answer = 7; // a loop for the dialog alone
    EXPECT_EQ(startSearch(session), 7);
    runToEnd(session);
    heard.answer = kRunBySlices;
    EXPECT_EQ(startSearch(session), kRunBySlices);
    EXPECT_TRUE(session.walk.working);
    EXPECT_EQ(startSearch(session), kRunRefused); // a working session does not start again
    runToEnd(session);
    EXPECT_EQ(heard.codes, (std::vector<std::uint16_t>{102, 102, 103, 102, 103}));

    heard.codes.clear();
    session.modal = true;
    EXPECT_EQ(startSearch(session), kRunAllWindows);
    runToEnd(session);
    EXPECT_TRUE(heard.codes.empty());
}

TEST_F(TreeSearch, APickedLineNamesItsFileAndLine) {
    session.recurse = true;
    search("spaced", "*.c");
    const ResultList& results = session.results;
    ASSERT_EQ(results.selected(), static_cast<std::ptrdiff_t>(results.size()) - 1); // followed the results
    EXPECT_FALSE(results.picked()); // the end line names no file

    const std::ptrdiff_t fileLine = static_cast<std::ptrdiff_t>(results.size()) - 3;
    session.results.select(fileLine);
    ASSERT_TRUE(results.picked());
    EXPECT_EQ(results.picked()->path, root + "/with space/s p.c");
    EXPECT_EQ(results.picked()->line, 0);
    session.results.select(fileLine + 1);
    EXPECT_EQ(results.picked()->path, root + "/with space/s p.c");
    EXPECT_EQ(results.picked()->line, 1);
    session.results.select(5); // the mask line
    EXPECT_FALSE(results.picked());

    // Once the user has moved the selection, new lines leave it where it is.
    session.results.select(fileLine);
    session.results.add("more");
    EXPECT_EQ(results.selected(), fileLine);
}

} // namespace
} // namespace znl::grep
