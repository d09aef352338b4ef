// Line reading at its limits, file masks, and which directories the walk enters.
#include "grep/directory_listing.h"
#include "grep/line_reader.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace znl::grep {
namespace {

/// Every line up to the end, "<too long>" for a line beyond the limit (which ends the file).
std::vector<std::string> readAll(const std::string& path) {
    // An empty file gives no lines at all, so a file that does not open needs a marker of its own
    // to be told apart from it.
    LineReader reader;
    FileFacts facts;
    std::vector<std::string> lines;
    if (!reader.open(path, facts))
        return {"<not opened>"};
    const char* line = nullptr;
    for (;;) {
        const LineReader::Result result = reader.next(line);
        if (result == LineReader::Result::End)
            return lines;
        if (result == LineReader::Result::TooLong) {
            lines.push_back("<too long>");
            return lines;
        }
        lines.push_back(line);
    }
}

TEST(LineReader, LinesAtTheirLimits) {
    testing::TempDir dir;
    // The limit of 512 includes the line feed but not the CR before it: 511 characters fit with
    // either line end, 512 and a line feed do not. A last line without a line feed may use all
    // 512, and 513 is too long there too.
    const std::string a511(511, 'a'), a512(512, 'a'), a513(513, 'a');
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"LF", "one\ntwo\n", {"one", "two"}},
        {"no final line feed", "one\ntwo", {"one", "two"}},
        {"CRLF", "one\r\ntwo\r\n", {"one", "two"}},
        {"a lone CR stays", "a\rb\n", {"a\rb"}},
        {"empty lines", "\n\r\n\n", {"", "", ""}},
        {"511 and a line feed fit", a511 + "\nnext\n", {a511, "next"}},
        {"511 and CRLF fit", a511 + "\r\nnext\n", {a511, "next"}},
        {"512 and a line feed end the file", "first\n" + a512 + "\nnext\n", {"first", "<too long>"}},
        {"a last line of 512 fits", a512, {a512}},
        {"a last line of 513 does not", a513, {"<too long>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(dir.write("f.txt", c.content)), c.lines);
    }
    // Lines across the reader's buffer boundary.
    std::string many;
    std::vector<std::string> expected;
    // The numbers grow from one digit to nine, and every third line ends in CR LF, so line starts
    // and ends fall at shifting offsets and a buffer boundary can cut a line anywhere. The
    // largest, 19999 * 7919 = 158372081, still fits an int.
    for (int i = 0; i < 20000; ++i) {
        expected.push_back(std::to_string(i * 7919));
        many += expected.back() + (i % 3 ? "\n" : "\r\n");
    }
    EXPECT_EQ(readAll(dir.write("many.txt", many)), expected);
}

TEST(LineReader, OnlyRegularFilesOpen) {
    testing::TempDir dir;
    const std::string fifo = dir.file("fifo");
    // An ordinary open of a FIFO for reading waits for a writer, and there is none here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readAll(fifo), std::vector<std::string>{"<not opened>"}); // and never blocks
    EXPECT_EQ(readAll(dir.path()), std::vector<std::string>{"<not opened>"});
    EXPECT_EQ(readAll(dir.file("missing")), std::vector<std::string>{"<not opened>"});
}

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
    // Matching respects case and takes brackets literally. A final ".*" also accepts a name
    // without a dot: "name.*" matches "name" but not "names", and "read*.*" matches "readme".
    for (const Case& c : cases)
        EXPECT_EQ(maskMatches(c.mask, c.name), c.matches) << c.mask << " / " << c.name;
}

TEST(DirectoryListing, ReadOnlyWhenNoOneMayWrite) {
    const auto readOnly = [](mode_t mode) {
        struct stat info {};
        // The owner is made someone other than the current user, so the answer can rest on the
        // mode bits alone. One write bit for anybody, as in 0200, is enough to count as writable.
        info.st_uid = geteuid() + 1; // someone else's system directory is still searched
        info.st_mode = S_IFDIR | mode;
        return isReadOnly(info);
    };
    for (mode_t mode : {0755u, 0775u, 0757u, 0200u})
        EXPECT_FALSE(readOnly(mode)) << std::oct << mode;
    for (mode_t mode : {0555u, 0500u, 0000u}) // also for root, who could write it anyway
        EXPECT_TRUE(readOnly(mode)) << std::oct << mode;
}

TEST(DirectoryListing, SubdirectoriesTheWalkEnters) {
    testing::TempDir dir;
    for (const char* name : {"b", "a", "B", ".hidden", "ro", "with space"})
        dir.write(std::string(name) + "/f", "");
    dir.write("file", "");
    // Done after the loop above, which still had to create a file inside. Without any write bit
    // the directory is left out of the walk, although it could be read.
    chmod(dir.file("ro").c_str(), 0500);
    symlink("a", dir.file("link").c_str());
    // The names come sorted by byte value, capitals first. The hidden directory, the read-only one
    // and the link to a directory are all left out.
    EXPECT_EQ(listSubdirectories(dir.path()), (std::vector<std::string>{"B", "a", "b", "with space"}));
    EXPECT_EQ(listFiles(dir.path(), "*"), (std::vector<std::string>{"file", "link"})); // link: tested on opening
    EXPECT_TRUE(listSubdirectories(dir.file("missing")).empty());
}

} // namespace
} // namespace znl::grep
