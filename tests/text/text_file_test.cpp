// Loading, saving, editing and tab conversion of a text file, on real files.
#include "platform/core/atomic_file.h"
#include "platform/core/memory.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "text/result_codes.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace znl {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

std::vector<std::string> linesOf(TEXT_FILE& file) {
    std::vector<std::string> lines;
    for (std::uint32_t n = 1; n <= file.lineCount(); ++n) {
        const char* text = file.lineText(static_cast<std::uint32_t>(n));
        lines.push_back(text ? text : "<null>");
    }
    return lines;
}

using Lines = std::vector<std::string>;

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
        {"lone cr stays text", "a\rb\n", {"a\rb"}},
        {"only line ends", "\n\n", {"", ""}},
        // A CR that no LF follows is text, or every save would strip one more.
        {"lone cr at the end", "\r\r", {"\r\r"}},
        {"cr after the last line end", "\n\r", {"", "\r"}},
        {"crlf file ending in cr", "x\r\ny\r", {"x", "y\r"}},
    };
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

TEST(TextFileLoad, EmptyFileIsANoteAndCountsAsOpened) {
    TempDir dir;
    TEXT_FILE file(8);
    EXPECT_EQ(file.open(dir.write("empty.c", "")), kFileEmpty);
    EXPECT_TRUE(succeeded(kFileEmpty));
    EXPECT_EQ(file.lineCount(), 0);
    ASSERT_NE(file.lines(), nullptr);
    ScriptedUi ui;
    EXPECT_TRUE(showResult(kFileEmpty, file.path()));
    EXPECT_EQ(ui.shownTexts(), Lines{"Note: File is empty."});
}

TEST(TextFileLoad, LongLinesAreWrappedOnlyWhenTheUserAgrees) {
    const std::string exact(264, 'x');
    const std::string prefix(260, '-');
    const std::string word = "identifier_crossing";
    const std::string longLine = prefix + " " + word + std::string(20, '+'); // 300 characters
    TempDir dir;
    const std::string path = dir.write("long.c", exact + "\n" + longLine + "\n" + longLine + "\n");
    {
        ScriptedUi ui;
        ui.answerYes();
        TEXT_FILE file(8);
        ASSERT_EQ(file.open(path), kDone);
        const Lines lines = linesOf(file);
        ASSERT_EQ(lines.size(), 5u) << "asked once, both long lines wrapped";
        EXPECT_EQ(lines[0], exact);
        EXPECT_EQ(lines[1], prefix + " ");
        EXPECT_EQ(lines[2], word + std::string(20, '+')) << "the crossing word starts the next line";
        EXPECT_EQ(lines[1] + lines[2], longLine) << "nothing lost or doubled";
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "One or more lines of " + file.path() + " are too long.\nWrap them and continue?");
    }
    {
        ScriptedUi ui;
        ui.answerNo();
        TEXT_FILE file(8);
        EXPECT_EQ(file.open(path), kLineTooLong);
        EXPECT_EQ(file.lineCount(), 0);
        EXPECT_EQ(file.lines(), nullptr);
    }
}

TEST(TextFileLoad, TheWrapQuestionGoesToTheCallersQuestionsWithoutABox) {
    struct Recording : LoadQuestions {
        bool wrapLongLines(const std::string& fileName) override {
            asked.push_back(fileName);
            return answer;
        }
        bool answer = false;
        std::vector<std::string> asked;
    };
    TempDir dir;
    const std::string path = dir.write("long.c", std::string(300, 'x') + "\n" + std::string(300, 'y') + "\n");
    for (const bool answer : {true, false}) {
        ScriptedUi ui;
        Recording questions;
        questions.answer = answer;
        TEXT_FILE file(8);
        EXPECT_EQ(file.open(path, questions), answer ? kDone : kLineTooLong);
        EXPECT_EQ(questions.asked, std::vector<std::string>{file.path()}) << "asked once, naming the file";
        EXPECT_TRUE(ui.boxes.empty());
    }
}

TEST(TextFileLoad, OneLongWordIsCutAtTheLimit) {
    TempDir dir;
    const std::string word(600, 'w');
    ScriptedUi ui;
    ui.answerYes();
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(dir.write("word.c", word)), kDone);
    EXPECT_EQ(linesOf(file), (Lines{std::string(264, 'w'), std::string(264, 'w'), std::string(72, 'w')}));
}

TEST(TextFileLoad, RefusesWhatCannotBeHeldAsLines) {
    TempDir dir;
    std::string many;
    for (int i = 0; i < 65536; ++i)
        many += "x\n";
    struct Case {
        const char* name;
        std::string path;
        int code;
        std::string box;
    } cases[] = {
        {"missing", dir.file("missing.c"), kCannotOpen, ""},
        {"directory", dir.path(), kCannotOpen, ""},
        {"nul bytes", dir.write("bin.o", std::string("ab\0cd\n", 6)), kStopped, "contains NUL bytes"},
        {"65536 lines", dir.write("many.c", many), kStopped, "more than 65535 lines"},
    };
    for (const auto& c : cases) {
        ScriptedUi ui;
        TEXT_FILE file(8);
        EXPECT_EQ(file.open(c.path), c.code) << c.name;
        EXPECT_EQ(file.lines(), nullptr) << c.name << ": no partial document";
        if (c.box.empty()) {
            EXPECT_TRUE(ui.boxes.empty()) << c.name;
        } else {
            ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
            EXPECT_EQ(ui.boxes[0].caption, "ERROR");
            EXPECT_NE(ui.boxes[0].text.find(c.box), std::string::npos) << ui.boxes[0].text;
            EXPECT_NE(ui.boxes[0].text.find(c.path), std::string::npos) << "names the file";
        }
    }
}

TEST(TextFileLoad, ExactlyTheLineLimitLoads) {
    TempDir dir;
    std::string most;
    for (int i = 0; i < 65535; ++i)
        most += "y\n";
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(dir.write("most.c", most)), kDone);
    EXPECT_EQ(file.lineCount(), 65535);
    EXPECT_FALSE(file.insertLine(true, 1, "one too many"));
    EXPECT_EQ(file.lineCount(), 65535);
}

/// Allocation requests that `operation` makes when nothing fails.
template <class Operation> unsigned long requestsOf(Operation operation) {
    allocation_faults::disarm();
    operation();
    return allocation_faults::attempts();
}

TEST(TextFileLoad, OutOfMemoryAtAnyAllocationLeavesNoLines) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "int variable_" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    const std::string path = dir.write("big.c", text);
    const unsigned long requests = requestsOf([&] { TEXT_FILE(8).open(path); });
    ASSERT_GT(requests, 3u) << "the file spreads over several blocks";
    for (unsigned long n = 1; n <= requests; ++n) {
        allocation_faults::Scope faults;
        TEXT_FILE file(8);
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
    EXPECT_EQ(file.titleName(), "/home/user ... la/src/Window.CC");
    const char* list[] = {"one", "two"};
    EXPECT_EQ(file.loadFromList(list, 2), kDone);
    EXPECT_EQ(file.titleName(), "<untitled>");
    EXPECT_EQ(linesOf(file), (Lines{"one", "two"}));
}

TEST(TextFileSave, ALineWhoseTextEndsInCrKeepsItInAnLfFile) {
    // Written with LF alone its CR would read back as part of a CR LF, one CR lost per save.
    TempDir dir;
    const std::string path = dir.write("f.c", "a\nb\r\r\nc\n");
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(path), kDone);
    EXPECT_EQ(linesOf(file), (Lines{"a", "b\r", "c"}));
    ASSERT_EQ(file.save(), kDone);
    EXPECT_EQ(TempDir::read(path), "a\nb\r\r\nc\n");
    TEXT_FILE again(8);
    ASSERT_EQ(again.open(path), kDone);
    EXPECT_EQ(linesOf(again), (Lines{"a", "b\r", "c"}));
}

TEST(TextFileSave, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    TempDir dir;
    const std::string path = dir.write("keep.c", "original\n");
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(path), kDone);
    ASSERT_TRUE(file.replaceLine(1, "edited"));
    AtomicFileWriter::failNextRename();
    EXPECT_EQ(file.save(), kCannotWrite);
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
    file.setModified(true);
    EXPECT_EQ(file.saveAs(dir.file("no/such/dir/b.c")), kCannotOpen);
    EXPECT_TRUE(file.modified());
    EXPECT_EQ(file.saveAs(dir.file("b.c")), kDone);
    EXPECT_EQ(TempDir::read(dir.file("b.c")), "x\n");
    EXPECT_EQ(file.path(), dir.file("b.c"));
}

TEST(TextFileSave, KeepsPermissionBits) {
    TempDir dir;
    const std::string path = dir.write("script.sh", "echo hi\n");
    ASSERT_EQ(::chmod(path.c_str(), 0750), 0);
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(path), kDone);
    ASSERT_EQ(file.save(), kDone);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);
}

TEST(TextFileSave, AStoreThatLostABlockRefusesToSave) {
    TempDir dir;
    const std::string path = dir.write("lost.c", "a\nb\n");
    TEXT_FILE file(8);
    ASSERT_EQ(file.open(path), kDone);
    {
        allocation_faults::Scope faults;
        allocation_faults::failFrom(1);
        EXPECT_FALSE(file.replaceLine(1, std::string(2000, 'z').c_str()));
    }
    ASSERT_TRUE(file.lines()->anyBlockUnusable());
    ScriptedUi ui;
    EXPECT_EQ(file.save(), kStopped);
    EXPECT_EQ(ui.shownTexts(), Lines{"Note: The file is corrupted!!! The file cannot be saved!"});
    EXPECT_EQ(TempDir::read(path), "a\nb\n");
}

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

TEST(TextFileSave, Writable) {
    TempDir dir;
    EXPECT_TRUE(TEXT_FILE::writable(dir.write("w.c", "")));
    EXPECT_FALSE(TEXT_FILE::writable(dir.file("missing.c")));
    EXPECT_FALSE(TEXT_FILE::writable(dir.path())) << "a directory is not a text file";
}

TEST(TextFileEdit, EditsSetModifiedAndKeepWidthsCurrent) {
    const char* list[] = {"a", "bb", "ccc"};
    TEXT_FILE file(8);
    ASSERT_EQ(file.loadFromList(list, 3), kDone);
    EXPECT_EQ(file.maximumWidth(), 3);
    EXPECT_FALSE(file.modified());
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
    file.setTabSize(4);
    EXPECT_EQ(file.maximumWidth(), 5) << "recomputed for the new tab size";
}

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
        EXPECT_TRUE(file.modified());
        EXPECT_EQ(file.tabSize(), 8) << "the caller sets the new tab size";
    }
}

TEST(TextFileTabs, OutOfMemoryAtAnyAllocationKeepsTheOldLines) {
    std::vector<std::string> texts;
    std::vector<const char*> list;
    for (int i = 0; i < 3000; ++i)
        texts.push_back("\tline " + std::to_string(i) + "\t= value;");
    for (const auto& t : texts)
        list.push_back(t.c_str());
    const auto count = static_cast<std::uint32_t>(list.size());
    TEXT_FILE file(8);
    ASSERT_EQ(file.loadFromList(list.data(), count), kDone);
    const unsigned long requests = requestsOf([&] {
        TEXT_FILE scratch(8);
        scratch.loadFromList(list.data(), count);
        for (std::uint32_t n = 1; n <= count; ++n)
            scratch.lineText(n); // the shared fetch buffer grows now, not during the count
        allocation_faults::disarm();
        scratch.convertTabs(4);
    });
    ASSERT_GT(requests, 1u);
    for (unsigned long n = 1; n <= requests; ++n) {
        allocation_faults::Scope faults;
        allocation_faults::failRequest(n);
        EXPECT_EQ(file.convertTabs(4), kOutOfMemory) << "failing request " << n;
        allocation_faults::disarm();
        EXPECT_FALSE(file.modified());
        ASSERT_EQ(file.lineCount(), 3000);
        EXPECT_STREQ(file.lineText(1), texts[0].c_str());
        EXPECT_STREQ(file.lineText(3000), texts[2999].c_str());
    }
}

} // namespace
} // namespace znl
