// Loading, saving, editing and tab conversion of a text file, on real files.
#include "platform/core/atomic_file.h"
#include "platform/core/memory.h"
#include "tests/support/file_kinds.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "text/result_codes.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace znl {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

// Line numbers start at 1 and run to lineCount() inclusive. Each text is copied into a string at
// once, because lineText() may reuse its buffer on the next call. A null result becomes "<null>",
// so a line that cannot be fetched shows up as a failed comparison; building a std::string from a
// null pointer would be undefined.
std::vector<std::string> linesOf(TEXT_FILE& file) {
    std::vector<std::string> lines;
    for (std::uint32_t n = 1; n <= file.lineCount(); ++n) {
        const char* text = file.lineText(static_cast<std::uint32_t>(n));
        lines.push_back(text ? text : "<null>");
    }
    return lines;
}

using Lines = std::vector<std::string>;

// A line end closes a line and does not open another: "a\nbb\n\nccc\n" has four line ends and four
// lines, while "a\nlast" has one line end and two lines. The saved bytes are compared as well,
// since the split lines alone do not tell whether the last one had a line end.
TEST(TextFileLoad, SplitsLinesAndKeepsLineEndsForSaving) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"lf", "a\nbb\n\nccc\n", {"a", "bb", "", "ccc"}},
        {"no final line end", "a\nlast", {"a", "last"}},
        {"crlf", "int a;\r\nint b;\r\n", {"int a;", "int b;"}},
        {"crlf without final", "x\r\ny", {"x", "y"}},
        {"cr", "a\rb\r", {"a", "b"}},
        {"cr without final", "a\r\rb", {"a", "", "b"}},
        {"only line ends", "\n\n", {"", ""}},
        {"only cr line ends", "\r\r", {"", ""}},
    };
    // Each case gets its own directory and its own TEXT_FILE, so no line ends or names carry over
    // from the case before.
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.write("f.c", c.bytes);
        TEXT_FILE file(8);
        ASSERT_EQ(file.open(path), kDone) << c.name;
        EXPECT_EQ(linesOf(file), c.lines) << c.name;
        ASSERT_EQ(file.save(), kDone) << c.name;
        EXPECT_EQ(TempDir::read(path), c.bytes) << c.name << ": an unedited file saves byte for byte";
    }
}

// An empty file has a result code of its own, kFileEmpty, which succeeded() accepts. Callers must
// therefore test with succeeded() and not compare with kDone, or they would take an empty file for
// a failure.
TEST(TextFileLoad, EmptyFileIsANoteAndCountsAsOpened) {
    TempDir dir;
    TEXT_FILE file(8);
    EXPECT_EQ(file.open(dir.write("empty.c", "")), kFileEmpty);
    EXPECT_TRUE(succeeded(kFileEmpty));
    EXPECT_EQ(file.lineCount(), 0);
    // A non-null store with no lines in it is what tells an opened empty file from a failed open,
    // which leaves lines() null.
    ASSERT_NE(file.lines(), nullptr);
    ScriptedUi ui;
    EXPECT_TRUE(showResult(kFileEmpty, file.path()));
    EXPECT_EQ(ui.shownTexts(), Lines{"Note: File is empty."});
}

TEST(TextFileLoad, LinesOfAnyLengthAreReadWholeWithoutAQuestion) {
    // Lengths around the old 264-character cut, a block's text area and far past both.
    const std::vector<std::size_t> lengths = {264, 265, 600, 65279, 65280, 65281, 200000, 3000000};
    std::string text;
    Lines expected;
    for (const std::size_t length : lengths) {
        // The text is length - 1 letters and a semicolon, so it is exactly `length` long and its
        // last character differs from the rest. A cut tail or a wrong join between two pieces
        // changes the comparison.
        expected.push_back(std::string(length - 1, 'w') + ";");
        // The short line after each long one shows that reading goes on at the right byte once a
        // long line ends.
        expected.push_back("short");
    }
    for (const std::string& line : expected)
        text += line + "\n";
    TempDir dir;
    ScriptedUi ui;
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(dir.write("long.c", text)), kDone);
    EXPECT_EQ(linesOf(file), expected);
    EXPECT_TRUE(ui.boxes.empty()) << "nothing to ask";
    EXPECT_EQ(file.maximumWidth(), 3000000u);
    EXPECT_EQ(file.lineWidth(15), 3000000u);
}

TEST(TextFileSave, EveryLineKeepsItsOwnLineEndAndOnlyAnEditedLineChanges) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
        std::uint32_t edited;  ///< the line replaced by "X", or 0 for none
        std::string afterEdit; ///< the bytes saved after that edit
    } cases[] = {
        {"LF", "a\nb\nc\n", {"a", "b", "c"}, 2, "a\nX\nc\n"},
        {"CR LF", "a\r\nb\r\nc\r\n", {"a", "b", "c"}, 2, "a\r\nX\r\nc\r\n"},
        {"CR only", "a\rb\r\rc\r", {"a", "b", "", "c"}, 3, "a\rb\rX\rc\r"},
        {"CR LF with LF lines", "a\r\nb\nc\r\nd\n", {"a", "b", "c", "d"}, 2, "a\r\nX\nc\r\nd\n"},
        {"CR LF with LF lines, first edited", "a\r\nb\nc\r\nd\n", {"a", "b", "c", "d"}, 1, "X\r\nb\nc\r\nd\n"},
        {"LF with a lone CR inside a line", "int a;\nchar* s = \"x\ry\";\nint b;\n",
         {"int a;", "char* s = \"x", "y\";", "int b;"}, 3, "int a;\nchar* s = \"x\rX\nint b;\n"},
        {"no final line end", "a\r\nb\nlast", {"a", "b", "last"}, 3, "a\r\nb\nX"},
        {"CR at the very end", "a\nb\r", {"a", "b"}, 1, "X\nb\r"},
        {"empty", "", {}, 0, ""},
        {"only line ends", "\n\r\n\r\r\n", {"", "", "", ""}, 2, "\nX\r\n\r\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.write("ends.c", c.bytes);
        TEXT_FILE file(8);
        // The "empty" case opens with kFileEmpty, so this asks for success in general and not for
        // kDone.
        ASSERT_TRUE(succeeded(file.open(path))) << c.name;
        EXPECT_EQ(linesOf(file), c.lines) << c.name;
        // This save comes before the edit and on the same object. It checks the untouched bytes,
        // and the second save then shows that writing does not disturb the line ends held in
        // memory.
        ASSERT_EQ(file.save(), kDone) << c.name;
        EXPECT_EQ(TempDir::read(path), c.bytes) << c.name << ": saved unedited, byte for byte";
        // Line numbers start at 1, which leaves 0 free to mean that the case has no edit.
        if (c.edited == 0)
            continue;
        ASSERT_TRUE(file.replaceLine(c.edited, "X")) << c.name;
        ASSERT_EQ(file.save(), kDone) << c.name;
        EXPECT_EQ(TempDir::read(path), c.afterEdit) << c.name;
    }
}

TEST(TextFileSave, NewLinesTakeTheirNeighboursLineEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        // Returns whether the edit succeeded. The first argument of insertLine() is true to insert
        // before the given line and false to insert after it.
        std::function<bool(TEXT_FILE&)> edit;
        std::string saved;
    } cases[] = {
        {"inserted after", "a\r\nb\nc\r\n", [](TEXT_FILE& f) { return f.insertLine(false, 2, "N"); },
         "a\r\nb\nN\nc\r\n"},
        {"inserted before", "a\r\nb\nc\r\n", [](TEXT_FILE& f) { return f.insertLine(true, 1, "N"); },
         "N\r\na\r\nb\nc\r\n"},
        {"after a last line without a line end", "a\r\nb\nc",
         [](TEXT_FILE& f) { return f.insertLine(false, 3, "N"); }, "a\r\nb\nc\nN"},
        {"into an empty file", "", [](TEXT_FILE& f) { return f.insertLine(true, 1, "N"); }, "N\n"},
        {"joined: the second line's end stays", "a\r\nb\nc\r\n", [](TEXT_FILE& f) { return f.joinLines(1); },
         "ab\nc\r\n"},
        {"deleted", "a\r\nb\nc\r\n", [](TEXT_FILE& f) { return f.deleteLine(2); }, "a\r\nc\r\n"},
        {"last line deleted", "a\r\nb\nc", [](TEXT_FILE& f) { return f.deleteLine(3); }, "a\r\nb"},
        {"an empty LF line after a CR never reads as CR LF", "a\rb\n\nc\n",
         [](TEXT_FILE& f) { return f.deleteLine(2); }, "a\r\rc\n"},
        {"tabs converted", "\tx\r\ny\n", [](TEXT_FILE& f) { return f.convertTabs(0) == kDone; },
         "        x\r\ny\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.write("ends.c", c.bytes);
        TEXT_FILE file(8);
        ASSERT_TRUE(succeeded(file.open(path))) << c.name;
        ASSERT_TRUE(c.edit(file)) << c.name;
        ASSERT_EQ(file.save(), kDone) << c.name;
        EXPECT_EQ(TempDir::read(path), c.saved) << c.name;
    }
    TempDir dir;
    const char* list[] = {"one", "two"};
    TEXT_FILE file(8);
    // Lines from an array bring no line ends with them, so there is no neighbour to copy from,
    // neither for these two nor for the line inserted after them.
    ASSERT_EQ(file.loadFromList(list, 2), kDone);
    ASSERT_TRUE(file.insertLine(false, 2, "three"));
    ASSERT_EQ(file.saveAs(dir.file("new.c")), kDone);
    EXPECT_EQ(TempDir::read(dir.file("new.c")), "one\ntwo\nthree\n") << "a new file has LF line ends";
}

TEST(TextFileLoad, NulBytesAreShownAsBlanksAndSavedBackOnTheLinesNotEdited) {
    TempDir dir;
    // The length is given because the constructor for a plain literal would stop at the first NUL
    // and leave just "ab". The 14 bytes are 7 for the first line with its CR LF, 2 for the second
    // and 5 for the third.
    const std::string bytes("ab\0cd\r\n\0\n\0\0x\0\n", 14);
    const std::string path = dir.write("nul.c", bytes);
    ScriptedUi ui;
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(path), kDone);
    EXPECT_EQ(linesOf(file), (Lines{"ab cd", " ", "  x "}));
    // All three lines contain NUL bytes, yet the user is told once for the file and not once for
    // each line.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("contains NUL bytes"), std::string::npos) << ui.boxes[0].text;
    EXPECT_NE(ui.boxes[0].text.find(file.path()), std::string::npos) << "names the file";

    ASSERT_EQ(file.save(), kDone);
    EXPECT_EQ(TempDir::read(path), bytes) << "saved unedited, byte for byte";
    ASSERT_EQ(file.saveAs(dir.file("copy.c")), kDone);
    EXPECT_EQ(TempDir::read(dir.file("copy.c")), bytes) << "another name takes the same bytes";

    struct Case {
        const char* name;
        std::function<bool(TEXT_FILE&)> edit;
        std::string saved;
    } cases[] = {
        {"the edited line keeps what it shows", [](TEXT_FILE& f) { return f.replaceLine(1, "ab cd!"); },
         std::string("ab cd!\r\n\0\n\0\0x\0\n", 15)},
        {"a line inserted before moves them along", [](TEXT_FILE& f) { return f.insertLine(true, 1, "new"); },
         std::string("new\r\nab\0cd\r\n\0\n\0\0x\0\n", 19)},
        {"a line deleted before moves them back", [](TEXT_FILE& f) { return f.deleteLine(2); },
         std::string("ab\0cd\r\n\0\0x\0\n", 12)},
        {"joined lines are an edit", [](TEXT_FILE& f) { return f.joinLines(2); },
         std::string("ab\0cd\r\n   x \n", 13)},
        {"tabs converted are an edit", [](TEXT_FILE& f) { return f.convertTabs(8) == kDone; },
         "ab cd\r\n \n  x \n"},
    };
    // edit.c is written afresh with the original bytes for each case, since the case before has
    // saved its edited text there.
    for (const Case& c : cases) {
        TEXT_FILE edited(8);
        ASSERT_EQ(edited.open(dir.write("edit.c", bytes)), kDone) << c.name;
        ASSERT_TRUE(c.edit(edited)) << c.name;
        ASSERT_EQ(edited.save(), kDone) << c.name;
        EXPECT_EQ(TempDir::read(dir.file("edit.c")), c.saved) << c.name;
    }
}

// Only a regular file is read; a FIFO would block in open() for ever, /dev/zero never ends.
TEST(TextFileNames, AFoundFileIsNamedByItsNormalPath) {
    TempDir dir;
    const std::string header = dir.write("inc/a.h", "int a;\n");
    // The directories "other" and "sub" are not created here, and the system would refuse a path
    // that passes through a missing directory even if ".." follows. The path must therefore be
    // shortened as text before the file is opened.
    for (const std::string& found : {header, dir.path() + "/inc/./a.h", dir.path() + "//inc/a.h",
                                     dir.path() + "/other/../inc/a.h", dir.path() + "/inc/sub/.././a.h"}) {
        TEXT_FILE file(8);
        ASSERT_EQ(file.openAsFound(found), kDone) << found;
        EXPECT_EQ(file.fullPathName(), header) << found;
        EXPECT_EQ(linesOf(file), (Lines{"int a;"})) << found;
    }
}

// A missing file is reported by its code alone, and the caller decides what to say. The other
// cases show their own error box and return kStopped, which tells them apart from kCannotOpen.
TEST(TextFileLoad, RefusesWhatCannotBeRead) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        int code;
        std::string box; ///< the error box's text, or empty for none
    } cases[] = {
        {"missing", dir.file("missing.c"), kCannotOpen, ""},
        {"directory", dir.path(), kStopped, dir.path() + " is not a regular file."},
        {"FIFO", testing::makeFifo(dir.file("fifo.c")), kStopped, dir.file("fifo.c") + " is not a regular file."},
        {"device", "/dev/zero", kStopped, "/dev/zero is not a regular file."},
        {"socket", testing::makeSocketFile(dir.file("socket.c")), kStopped, dir.file("socket.c") + " is not a regular file."},
        {"larger than memory", testing::makeSparseFile(dir.file("huge.c"), off_t{1} << 40), kStopped,
         dir.file("huge.c") + " is too large to read (1099511627776 bytes)."},
    };
    // The huge file is sparse: it has a size of 2^40 = 1099511627776 bytes but needs hardly any
    // disk space. The refusal must come from the size, before any attempt to read the content.
    for (const Case& c : cases) {
        ScriptedUi ui;
        TEXT_FILE file(8);
        EXPECT_EQ(file.open(c.path), c.code) << c.name;
        // After a failed open lines() is null, and callers can rely on that in place of a
        // half-filled store.
        EXPECT_EQ(file.lines(), nullptr) << c.name << ": no partial document";
        if (c.box.empty()) {
            EXPECT_TRUE(ui.boxes.empty()) << c.name;
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
            EXPECT_EQ(ui.boxes[0].caption, "ERROR");
            EXPECT_EQ(ui.boxes[0].text, c.box);
        }
    }
}

TEST(TextFileLoad, LineCountsAtAndPastTheOldLimitLoadAndGrow) {
    // 65535 is the largest count that fits in 16 bits, and inserting one more line then crosses
    // that border by an edit and not by loading.
    for (const std::uint32_t count : {65535u, 65536u, 300000u}) {
        TempDir dir;
        std::string text;
        for (std::uint32_t i = 1; i <= count; ++i)
            text += std::to_string(i) + "\n";
        TEXT_FILE file(8);
        ASSERT_EQ(file.open(dir.write("many.c", text)), kDone) << count;
        EXPECT_EQ(file.lineCount(), count);
        // Each line holds its own number, so a line number cut to 16 bits would be noticed: 300000
        // would fetch the text "37856".
        EXPECT_STREQ(file.lineText(count), std::to_string(count).c_str());
        EXPECT_STREQ(file.lineText(65536 > count ? count : 65536), std::to_string(65536 > count ? count : 65536).c_str());
        ASSERT_TRUE(file.insertLine(false, count, "one more")) << count;
        EXPECT_EQ(file.lineCount(), count + 1);
        EXPECT_STREQ(file.lineText(count + 1), "one more");
    }
}

/// Allocation requests that `operation` makes when nothing fails.
template <class Operation> unsigned long requestsOf(Operation operation) {
    // Disarming also starts the count again from zero. An operation may call it once more halfway
    // to leave its preparations out of the result, as the tab conversion test does.
    allocation_faults::disarm();
    operation();
    return allocation_faults::attempts();
}

// The file is first opened once to count the allocation requests, then once for each request with
// just that one failing. So every point where memory can run out is visited, without the test
// knowing where those points are.
TEST(TextFileLoad, OutOfMemoryAtAnyAllocationLeavesNoLines) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "int variable_" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    const std::string path = dir.write("big.c", text);
    const unsigned long requests = requestsOf([&] { EXPECT_EQ(TEXT_FILE(8).open(path), kDone); });
    // Guards the test itself: with a file small enough for one block, the failures between blocks
    // would go untested.
    ASSERT_GT(requests, 3u) << "the file spreads over several blocks";
    for (unsigned long n = 1; n <= requests; ++n) {
        allocation_faults::Scope faults;
        TEXT_FILE file(8);
        // Armed after the object is built, so that the failure falls into open().
        allocation_faults::failRequest(n);
        EXPECT_EQ(file.open(path), kOutOfMemory) << "failing request " << n;
        EXPECT_EQ(file.lines(), nullptr);
    }
}

TEST(TextFileNames, DisplayAndFileNames) {
    TEXT_FILE file(8);
    EXPECT_EQ(file.titleName(), "<untitled>");
    EXPECT_EQ(file.fullPathName(), "<?\?\?>");
    EXPECT_EQ(file.fileNameText(), "<?\?\?>");
    file.setNames("/home/user/projects/zanola/src/Window.CC");
    EXPECT_EQ(file.fileNameText(), "Window.CC") << "case is kept";
    // The path of 40 characters is shortened to 31: its first 10, then " ... ", then its last 16.
    // The cut counts characters and may fall inside a directory name, as in "la/src".
    EXPECT_EQ(file.titleName(), "/home/user ... la/src/Window.CC");
    const char* list[] = {"one", "two"};
    EXPECT_EQ(file.loadFromList(list, 2), kDone);
    // Loading from a list drops the name set above, so the new text cannot be taken for the old
    // file.
    EXPECT_EQ(file.titleName(), "<untitled>");
    EXPECT_EQ(linesOf(file), (Lines{"one", "two"}));
}

TEST(TextFileSave, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    TempDir dir;
    const std::string path = dir.write("keep.c", "original\n");
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(path), kDone);
    ASSERT_TRUE(file.replaceLine(1, "edited"));
    // Fails one rename and no more, so the second save below goes through. The new content goes to
    // a separate file that replaces the old one by a rename, which is why a failure at this last
    // step leaves "original" whole.
    AtomicFileWriter::failNextRename();
    EXPECT_EQ(file.save(), kCannotWrite);
    // The flag must survive the failure, or the user could close the file without being asked and
    // lose the edit.
    EXPECT_TRUE(file.modified());
    EXPECT_EQ(TempDir::read(path), "original\n");
    EXPECT_EQ(file.save(), kDone);
    EXPECT_FALSE(file.modified());
    EXPECT_EQ(TempDir::read(path), "edited\n");
}

TEST(TextFileSave, SaveAsToAMissingDirectoryCannotOpen) {
    TempDir dir;
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(dir.write("a.c", "x\n")), kDone);
    // Set by hand, without an edit, to show that a failed saveAs() leaves the flag alone.
    file.setModified(true);
    EXPECT_EQ(file.saveAs(dir.file("no/such/dir/b.c")), kCannotOpen);
    EXPECT_TRUE(file.modified());
    EXPECT_EQ(file.saveAs(dir.file("b.c")), kDone);
    EXPECT_EQ(TempDir::read(dir.file("b.c")), "x\n");
    // A successful saveAs() moves the document to the new name, so later saves go there.
    EXPECT_EQ(file.path(), dir.file("b.c"));
}

// Saving replaces the file by another one, which would come with default permissions unless the
// old ones were carried over. A script would then lose its execute bit.
TEST(TextFileSave, KeepsPermissionBits) {
    TempDir dir;
    const std::string path = dir.write("script.sh", "echo hi\n");
    ASSERT_EQ(::chmod(path.c_str(), 0750), 0);
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(path), kDone);
    ASSERT_EQ(file.save(), kDone);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask 07777 drops the file type and keeps the set-user-ID, set-group-ID and sticky bits,
    // so the check also notices one of those being added.
    EXPECT_EQ(info.st_mode & 07777, 0750u);
}

TEST(TextFileSave, AStoreThatLostABlockRefusesToSave) {
    TempDir dir;
    const std::string path = dir.write("lost.c", "a\nb\n");
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(path), kDone);
    {
        allocation_faults::Scope faults;
        // Every request from the first one on fails, unlike failRequest(), which fails a single
        // one. The 2000 characters need more memory than the short line had, so the replacement
        // has to ask for some.
        allocation_faults::failFrom(1);
        EXPECT_FALSE(file.replaceLine(1, std::string(2000, 'z').c_str()));
    }
    // The faults end with the block above, so the refusal below comes from the damaged store and
    // not from a lack of memory during the save.
    ASSERT_TRUE(file.lines()->anyBlockUnusable());
    ScriptedUi ui;
    // Writing what is left would replace a good file by an incomplete one. The save stops before
    // it touches the disk, and the old content stays.
    EXPECT_EQ(file.save(), kStopped);
    EXPECT_EQ(ui.shownTexts(), Lines{"Note: The file is corrupted!!! The file cannot be saved!"});
    EXPECT_EQ(TempDir::read(path), "a\nb\n");
}

// A copy is not a save: the document keeps its name and its modified flag, so its changes still
// count as unsaved. The codes differ too, as a missing directory gives kCannotWrite here and
// kCannotOpen from saveAs().
TEST(TextFileSave, WriteCopyLeavesTheDocumentAlone) {
    TempDir dir;
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(dir.write("a.c", "one\r\ntwo\r\n")), kDone);
    file.setModified(true);
    EXPECT_EQ(TEXT_FILE::writeCopy(file, dir.file("copy.c")), kDone);
    EXPECT_EQ(TempDir::read(dir.file("copy.c")), "one\r\ntwo\r\n");
    EXPECT_TRUE(file.modified());
    EXPECT_EQ(file.path(), dir.file("a.c"));
    EXPECT_EQ(TEXT_FILE::writeCopy(file, dir.file("none/copy.c")), kCannotWrite);
}

TEST(TextFileEdit, EditsSetModifiedAndKeepWidthsCurrent) {
    const char* list[] = {"a", "bb", "ccc"};
    TEXT_FILE file(8);
    ASSERT_EQ(file.loadFromList(list, 3), kDone);
    EXPECT_EQ(file.maximumWidth(), 3);
    EXPECT_FALSE(file.modified());
    // The tab reaches column 8 and the x takes one more, which makes 9.
    ASSERT_TRUE(file.replaceLine(1, "\tx")); // width 9
    EXPECT_TRUE(file.modified());
    EXPECT_EQ(file.maximumWidth(), 9);
    ASSERT_TRUE(file.insertLine(false, 3, "last"));
    ASSERT_TRUE(file.insertLine(true, 1, "first"));
    EXPECT_EQ(linesOf(file), (Lines{"first", "\tx", "bb", "ccc", "last"}));
    ASSERT_TRUE(file.joinLines(3));
    EXPECT_EQ(linesOf(file), (Lines{"first", "\tx", "bbccc", "last"}));
    EXPECT_FALSE(file.joinLines(4)) << "no line after the last";
    ASSERT_TRUE(file.deleteLine(1));
    EXPECT_FALSE(file.deleteLine(9));
    EXPECT_EQ(linesOf(file), (Lines{"\tx", "bbccc", "last"}));
    EXPECT_EQ(file.lineWidth(1), 9);
    // The widths depend on the tab size, so stored ones must be worked out again. With 4, "\tx"
    // shrinks from 9 to 5, the same as "bbccc".
    file.setTabSize(4);
    EXPECT_EQ(file.maximumWidth(), 5) << "recomputed for the new tab size";
}

// The old tab size is 8, and the text after a run of blanks must stay in its column. In "x = 1;
// // c" the blanks cover columns 6 to 8, counted from 0: a tab reaches column 8 and one space
// fills the rest. In "abc\tx" the run is 3 to 7: a space for column 3, then a tab from 4 to 8. A
// new size of 0 means spaces only.
TEST(TextFileTabs, ConvertsBlankRunsToTheNewTabSize) {
    struct Case {
        const char* line;
        std::uint32_t newTab;
        const char* converted;
    } cases[] = {
        {"\t\tA", 4, "\t\t\t\tA"},
        {"A\tB", 4, "A\t\tB"},
        {"    A", 0, "    A"},
        {"\tA", 0, "        A"},
        {"x = 1;   // c", 4, "x = 1;\t // c"},
        {"abc\tx", 4, "abc \tx"}, // a tab that would cover one column becomes a space
        {"a b", 4, "a b"},
        {"        deep", 8, "\tdeep"},
        {"trailing  \t", 8, "trailing\t"},
    };
    for (const auto& c : cases) {
        const char* list[] = {c.line};
        TEXT_FILE file(8);
        ASSERT_EQ(file.loadFromList(list, 1), kDone);
        ASSERT_EQ(file.convertTabs(c.newTab), kDone);
        EXPECT_EQ(linesOf(file), Lines{c.converted}) << '"' << c.line << "\" to " << c.newTab;
        // Set even where the text comes out unchanged, as with "a b".
        EXPECT_TRUE(file.modified());
        // Until the caller sets the new size, the converted lines are still measured with tabs of
        // 8.
        EXPECT_EQ(file.tabSize(), 8) << "the caller sets the new tab size";
    }
}

TEST(TextFileTabs, OutOfMemoryAtAnyAllocationKeepsTheOldLines) {
    std::vector<std::string> texts;
    std::vector<const char*> list;
    for (int i = 0; i < 3000; ++i)
        texts.push_back("\tline " + std::to_string(i) + "\t= value;");
    // The pointers are collected in a second loop, after the last push_back. Growing the vector
    // moves the strings, and short ones hold their characters inside the object, so earlier
    // pointers would dangle.
    for (const auto& t : texts)
        list.push_back(t.c_str());
    const auto count = static_cast<std::uint32_t>(list.size());
    TEXT_FILE file(8);
    ASSERT_EQ(file.loadFromList(list.data(), count), kDone);
    const unsigned long requests = requestsOf([&] {
        TEXT_FILE scratch(8);
        ASSERT_EQ(scratch.loadFromList(list.data(), count), kDone);
        for (std::uint32_t n = 1; n <= count; ++n)
            scratch.lineText(n); // the shared fetch buffer grows now, not during the count
        // Starts the count again, so that only the requests of convertTabs() are counted and
        // loading the list is left out.
        allocation_faults::disarm();
        EXPECT_EQ(scratch.convertTabs(4), kDone);
    });
    ASSERT_GT(requests, 1u);
    // The same file serves all rounds. That works because a failed conversion leaves it as it was,
    // and one that had changed some lines would show up in the checks of its round.
    for (unsigned long n = 1; n <= requests; ++n) {
        allocation_faults::Scope faults;
        allocation_faults::failRequest(n);
        EXPECT_EQ(file.convertTabs(4), kOutOfMemory) << "failing request " << n;
        // The checks below fetch lines and may need memory themselves, so the fault is lifted
        // first.
        allocation_faults::disarm();
        EXPECT_FALSE(file.modified());
        ASSERT_EQ(file.lineCount(), 3000);
        EXPECT_STREQ(file.lineText(1), texts[0].c_str());
        EXPECT_STREQ(file.lineText(3000), texts[2999].c_str());
    }
}

} // namespace
} // namespace znl
