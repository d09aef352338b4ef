// The walk over a real directory tree, slice by slice without a window: exact result lines and
// item values for each search type and option, masks, errors, cancelling and notifications.
#include "tests/grep/engine_fixture.h"

#include "platform/core/paths.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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
/// without a final line feed, CRLF, a path with spaces and a long line.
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
    file("long.c"); // the long line ends nothing: the rest of the file is searched too
    match("     1: int before;");
    match("     3: int after;");
    file("sub/c.c");
    match("     1: int c;");
    match("     2: int c2;");
    // A link to itself names no file that could be read: said so, by name.
    expected.emplace_back("... cannot read " + root + "/sub/self.c: " + std::strerror(ELOOP) + " ...", -2);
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
    match("     3: int after;");
    EXPECT_EQ(lines, expected);
}

TEST_F(TreeSearch, SearchTypesAndOptions) {
    // Each with its matches; a name after '!' is a link that loops, reported as it is met.
    using Files = std::vector<std::pair<std::string, std::vector<const char*>>>;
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
         {{"sub/c.c", {"     1: int c;"}}, {"!sub/self.c", {}}, {"sub/deep/d.c", {"     1: int deep;"}}}},
        {"without recursion only the directory itself", kSearchAll, false, false, true, "int", "*.h",
         {{"b.h", {"     1: int x;", "     2: int y"}}}},
        {"ignoring case", kSearchAll, false, false, false, "INT Y", "*.h", {{"b.h", {"     2: int y"}}}},
        {"case-sensitive", kSearchAll, false, false, true, "INT Y", "*.h", {}},
        {"regular expression, CRLF lines end before their CR", kSearchAll, false, true, true, "^int [a-z]*;$",
         "*.c",
         {{"a.c", {"     1: int main;"}},
          {"crlf.c", {"     2: int z;"}},
          {"long.c", {"     1: int before;", "     3: int after;"}}}},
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
            if (name[0] == '!') {
                expected.emplace_back("... cannot read " + root + "/" + name.substr(1) + ": " + std::strerror(ELOOP) + " ...",
                                      -2);
                continue;
            }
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
    // A budget no loaded machine exhausts: with worker threads a short one may end the first
    // slice before the walk has even started, which says nothing about the empty filter list.
    session.sliceBudget = std::chrono::seconds{60};
    session.setPattern("int");
    ASSERT_EQ(startSearch(session), kRunAllWindows);
    EXPECT_EQ(runToEnd(session), 1);
    ASSERT_EQ(session.results.size(), 5u);
    EXPECT_EQ(session.results[3].text, "...");
    EXPECT_TRUE(isDoneLine(session.results[4].text));
}

TEST_F(TreeSearch, CancelEndsAtTheNextSlice) {
    session.sliceBudget = std::chrono::microseconds{0}; // one step a slice
    session.workerThreads = 1;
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
    EXPECT_EQ(session.walk.source, nullptr);
    EXPECT_EQ(session.walk.matcher, nullptr);
}

TEST_F(TreeSearch, ASliceWorksUntilItsBudgetIsSpent) {
    session.recurse = true;
    session.setPattern("int");
    session.setFilters("*.c *.h");
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        session.workerThreads = threads;
        session.sliceBudget = std::chrono::seconds{60}; // far more than the whole tree takes
        ASSERT_EQ(startSearch(session), kRunAllWindows);
        EXPECT_EQ(runToEnd(session), 1);
        const ResultLines whole = linesOf(session.results);

        session.sliceBudget = std::chrono::microseconds{0}; // each slice does one step
        ASSERT_EQ(startSearch(session), kRunAllWindows);
        EXPECT_GT(runToEnd(session, 1000000), 10);
        ResultLines stepped = linesOf(session.results);
        stepped.back() = whole.back(); // the time taken
        EXPECT_EQ(stepped, whole);
    }
}

/// A matcher that cannot decide the lines holding "hard", as the regex library answers a line
/// that would take its backtracking beyond its bound; else lines holding "int" match.
thread_local bool lastWasHard = false; // each worker asks about its own lines
int hardOrInt(REGULAR_EXPRESSION*, const char* line, std::size_t length) {
    const std::string_view text(line, length);
    lastWasHard = text.find("hard") != std::string_view::npos;
    return lastWasHard ? -1 : text.find("int") != std::string_view::npos ? 1 : 0;
}
const char* hardProblem(REGULAR_EXPRESSION*) { return lastWasHard ? "The pattern is too complex for this line." : nullptr; }

TEST_F(TreeSearch, ALineTheMatcherCannotDecideIsReportedAndTheFileGoesOn) {
    add("hard/h.c", "int one;\nhard int\nint three;\n"); // the lines hold the literal, so the matcher is asked
    add("hard/only.c", "hard int\n");
    RegexFunctions functions = testing::regexFunctions();
    functions.matchLineWide = hardOrInt;
    functions.getErrorMessage = hardProblem;
    for (const unsigned threads : {1u, 3u}) {
        lastWasHard = false;
        Session hard(functions);
        hard.workerThreads = threads;
        hard.setDirectory((root + "/hard").c_str());
        hard.setPattern("int");
        hard.setFilters("*.c");
        ASSERT_EQ(startSearch(hard), kRunAllWindows);
        runToEnd(hard);
        ResultLines lines = linesOf(hard.results, 8);
        lines.pop_back();
        const std::string h = root + "/hard/h.c";
        EXPECT_EQ(lines, (ResultLines{{"     1: int one;", 7},
                                      {"... line 2 of " + h + " not searched: The pattern is too complex for this line. ...", -2},
                                      {"     3: int three;", 7},
                                      {"... line 1 of " + root + "/hard/only.c not searched: The pattern is too complex "
                                       "for this line. ...", -2}}));
        EXPECT_EQ(hard.results[7].text.rfind("--- FILE: " + h, 0), 0u);
    }

    // The regex library's own bound on a pattern that backtracks exponentially.
    add("exponential/e.c", "aab\n" + std::string(40, 'a') + "bx\nab\n");
    session.setDirectory((root + "/exponential").c_str());
    session.regularExpression = true;
    const ResultLines lines = search("\\(a*\\)*b$", "*.c");
    ASSERT_EQ(lines.size(), 11u);
    const std::string e = root + "/exponential/e.c";
    EXPECT_EQ(ResultLines(lines.begin() + 8, lines.end()),
              (ResultLines{{"     1: aab", 7},
                           {"... line 2 of " + e + " not searched: The pattern is too complex for this line. ...", -2},
                           {"     3: ab", 7}}));
}

/// The lines of `lines` as one text, a line each.
std::string asText(const ResultLines& lines) {
    std::string text;
    for (const auto& [line, item] : lines)
        text += std::to_string(item) + " " + line + "\n";
    return text;
}

TEST_F(TreeSearch, WorkerThreadsGiveWhatOneThreadGivesInItsOrder) {
    for (int i = 0; i < 80; ++i)
        add("many/f" + std::to_string(i) + ".c", "int " + std::to_string(i) + ";\nx\nint again;\n");
    add("sub/deep/deeper/e.c", "int e;\n");
    add("sub/secret.c", "int secret;\n");
    add("locked/l.c", "int locked;\n");
    add("sealed/s.c", "int sealed;\n");
    ASSERT_EQ(symlink("../..", dir.file("sub/deep/loop").c_str()), 0);
    const passwd* nobody = testing::nobodyUser();
    if (::geteuid() == 0) {
        // Root reads every file: the search runs as another user, who owns the tree.
        ASSERT_NE(nobody, nullptr) << "the test needs the user nobody";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            ASSERT_EQ(lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(lchown(root.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    chmod(dir.file("sub/secret.c").c_str(), 0000);
    chmod(dir.file("locked").c_str(), 0300); // may be written, not read
    chmod(dir.file("sealed").c_str(), 0000); // read-only, and not to be read either

    const std::vector<unsigned> threads = {1, 2, 8};
    auto searchWithEach = [&] {
        session.recurse = true;
        for (const unsigned count : threads) {
            session.workerThreads = count;
            dir.write("result-" + std::to_string(count), asText(search("int", "*.c *.h")));
        }
        return 0;
    };
    if (::geteuid() == 0)
        ASSERT_EQ(testing::ChildAs(*nobody, searchWithEach).exitStatus(), 0);
    else
        ASSERT_EQ(searchWithEach(), 0);

    const std::string one = testing::TempDir::read(root + "/result-1");
    for (const unsigned count : threads)
        EXPECT_EQ(testing::TempDir::read(root + "/result-" + std::to_string(count)), one) << count << " threads";
    const std::string denied = std::strerror(EACCES);
    for (const std::string unread : {"sub/secret.c", "locked", "sealed"})
        EXPECT_NE(one.find("-2 ... cannot read " + root + "/" + unread + ": " + denied + " ..."), std::string::npos)
            << unread << " is reported\n" << one;
    EXPECT_NE(one.find("     3: int again;"), std::string::npos);
    EXPECT_NE(one.find("/sub/deep/deeper/e.c"), std::string::npos);
    EXPECT_EQ(one.find("/sub/deep/loop"), std::string::npos) << "a link is never walked into";
}

struct Heard {
    std::vector<std::uint16_t> codes;
    std::uint16_t answer = kRunBySlices;
};

std::uint16_t record(Session* session, std::uint16_t code, std::uint32_t, std::intptr_t) {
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
