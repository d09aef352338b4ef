// Display rows of lines: tab cells, control characters, merged runs, comment marks and spans,
// the row cache of a text file, and running out of memory.
#include "platform/core/memory.h"
#include "tests/support/scripted_ui.h"
#include "text/comment_spans.h"
#include "text/layout.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace znl {
namespace {

using Lines = std::vector<std::string>;

using Row = Owned<LayoutRow>;

using Store = Owned<LINE_STORE>;

// Line n of the store is lines[n - 1]. A failed append is reported with EXPECT because the ASSERT
// macros cannot be used in a function that returns a value.
Store storeOf(const Lines& lines) {
    Store store(LINE_STORE::create(0));
    for (const auto& line : lines)
        EXPECT_TRUE(store->append(line.c_str()));
    return store;
}

/// One line laid out on its own.
Row rowOf(const std::string& line, std::uint32_t tabSize, bool merge, bool comments = false) {
    // The store is destroyed on return while the caller goes on reading the row, so a row must not
    // depend on the store it was built from.
    Store store = storeOf({line});
    return Row(buildLayoutRow(*store, 1, tabSize, merge, comments));
}

/// The kinds of all cells, one digit each, the end cell included.
std::string kinds(const LayoutRow& row) {
    // The loop runs to width inclusive, since the end cell stands at index width. In the strings
    // below, 0 starts a merged run and 1 continues it, 2 is a character on its own, 3 a control
    // character, 4 a tab one column wide, 5, 6 and 7 the start, middle and end of a wider tab, and
    // 8 the end cell.
    std::string text;
    for (std::uint32_t j = 0; j <= row.width; ++j)
        text += static_cast<char>('0' + row.cells[j].kind);
    return text;
}

/// The comment marks of all cells: '.' for none, else the mark's digit.
std::string marks(const LayoutRow& row) {
    // Mark 1 stands on the cell where a comment starts or where a line begins inside one, mark 2
    // on the first cell after a comment.
    std::string text;
    for (std::uint32_t j = 0; j <= row.width; ++j)
        text += row.cells[j].commentMark ? static_cast<char>('0' + row.cells[j].commentMark) : '.';
    return text;
}

// The text index behind each cell, separated by spaces. The end cell is included and gives the
// length of the line.
std::string indexes(const LayoutRow& row) {
    std::string text;
    for (std::uint32_t j = 0; j <= row.width; ++j)
        text += (j ? " " : "") + std::to_string(row.cells[j].charIndex);
    return text;
}

// For "ab\t" at tab size 4 the letters take columns 1 and 2 and the tab columns 3 and 4, hence 22,
// 57 and the end cell 8. For "a\t" at tab size 2 the tab has one column left, which gets the
// single kind 4 instead of a start and an end.
TEST(LayoutRow, TabsCoverTheColumnsUpToTheNextTabStop) {
    struct Case {
        const char* line;
        std::uint32_t tabSize;
        const char* kinds;
    } cases[] = {
        {"", 4, "8"},
        {"\t", 1, "48"},
        {"a\tb", 1, "2428"},
        {"\t", 2, "578"},
        {"a\t", 2, "248"},
        {"ab\t", 2, "22578"},
        {"\t", 3, "5678"},
        {"a\t", 3, "2578"},
        {"ab\t", 3, "2248"},
        {"abc\t", 3, "2225678"},
        {"\t", 4, "56678"},
        {"a\t", 4, "25678"},
        {"ab\t", 4, "22578"},
        {"abc\t", 4, "22248"},
        {"abcd\t", 4, "222256678"},
        {"\t\t", 4, "566756678"},
        {"a\tb\t", 8, "25666667256666678"},
    };
    for (const auto& c : cases) {
        const Row row = rowOf(c.line, c.tabSize, false);
        ASSERT_NE(row, nullptr) << c.line;
        EXPECT_EQ(kinds(*row), c.kinds) << "'" << c.line << "' at tab size " << c.tabSize;
        // The cells and the store's own measuring must agree on the width, or the end of the line
        // would lie at two different columns.
        EXPECT_EQ(row->width, LINE_STORE::textWidth(c.line, c.tabSize));
    }
}

// Every cell must show the character that the line store's measuring finds at its column, with
// the matching tab flag: the two are walked by separate code, and the caret relies on both.
TEST(LayoutRow, CellsAgreeWithTheStoreAtEveryColumnOffsetAndTabSize) {
    for (std::uint32_t tabSize = 1; tabSize <= 9; ++tabSize) {
        // Offsets up to twice the tab size put the first tab at each distance from a tab stop, two
        // times over. The second tab then covers a full stop, and the one after y is a column
        // narrower. At tab size 4 and offset 3 the three tabs take 1, 4 and 3 columns.
        for (std::uint32_t offset = 0; offset <= 2 * tabSize; ++offset) {
            const std::string line = std::string(static_cast<std::size_t>(offset), 'x') + "\t\ty\tz";
            Store store = storeOf({line});
            const Row row(buildLayoutRow(*store, 1, tabSize, true, false));
            ASSERT_NE(row, nullptr);
            for (int column = 1; column <= static_cast<int>(row->width); ++column) {
                std::uint32_t flag = 0;
                const std::uint32_t index = store->characterAtColumn(1, tabSize, column, &flag);
                // Columns count from 1 and cells from 0, so column 1 is cell 0.
                const LAYOUT_CELL& cell = row->cells[column - 1];
                SCOPED_TRACE("tab size " + std::to_string(tabSize) + ", offset " + std::to_string(offset) +
                             ", column " + std::to_string(column));
                EXPECT_EQ(cell.charIndex, index);
                // For other characters the kind depends on the merging of runs, about which the
                // store knows nothing, so the index is all that can be compared.
                if (line[index] != '\t')
                    continue;
                // The store reports a tab one column wide as a plain character, so any flag other
                // than the three tab flags has to mean kOneColumnTab here.
                const std::uint32_t expected = flag == LINE_STORE::kTabFirst    ? LAYOUT_CELL::kTabStart
                                               : flag == LINE_STORE::kTabInside ? LAYOUT_CELL::kTabMiddle
                                               : flag == LINE_STORE::kTabLast   ? LAYOUT_CELL::kTabEnd
                                                                                : LAYOUT_CELL::kOneColumnTab;
                EXPECT_EQ(cell.kind, expected);
            }
            EXPECT_EQ(row->cells[row->width].kind, LAYOUT_CELL::kEnd);
            EXPECT_EQ(row->cells[row->width].charIndex, line.size());
        }
    }
}

// With merging, "a\tbc\td" at tab size 4 gives 2 for the lone a, 567 for the tab over columns 2 to
// 4, 01 for the run bc, 57 for the tab over columns 7 and 8, 2 for d and 8 for the end. A
// printable character without a neighbour to merge with stays kind 2, and control characters
// neither merge nor let a run pass over them.
TEST(LayoutRow, RunsMergePrintableCharactersOnlyWhenAsked) {
    struct Case {
        const char* line;
        bool merge;
        const char* kinds;
    } cases[] = {
        {"int x;", true, "0111118"},
        {"int x;", false, "2222228"},
        {"a", true, "28"},
        {"a\tbc\td", true, "2567015728"},
        {"ab\x01" "cd", true, "013018"},
        {"\x01\x1f\x7f", true, "3338"},
        {"\x01\x1f\x7f", false, "3338"},
        // Windows-1252 letters are text (caf\xe9); its five undefined codes are not.
        {"caf\xe9", true, "01118"},
        {"a\x81" "b\x9d", false, "23238"},
    };
    for (const auto& c : cases) {
        const Row row = rowOf(c.line, 4, c.merge);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(kinds(*row), c.kinds) << c.line << (c.merge ? " merged" : "");
    }

    // The literal is split because a hexadecimal escape takes every hexadecimal digit that
    // follows: in one piece, c and d would become part of the character code.
    const Row row = rowOf("ab\x01" "cd", 4, true);
    // A run is compared by its length, since it may end in the middle of the line.
    EXPECT_EQ(std::string(row->cells[0].runText, row->cells[0].runLength), "ab");
    EXPECT_EQ(row->cells[2].character, '\x01');
    EXPECT_EQ(std::string(row->cells[3].runText, row->cells[3].runLength), "cd");
    // Cells inside a run keep their own index instead of that of the run's first cell, so a column
    // within a run still leads to its character.
    EXPECT_EQ(indexes(*row), "0 1 2 3 4 5");
}

// The two fetches after the layout put other lines into the store's copy buffer. A row that still
// pointed there would read "x" or freed memory, so it must hold its own text.
TEST(LayoutRow, RowsKeepTheirTextWhenTheCopyBufferIsReused) {
    Store store = storeOf({"first line of text", "x", std::string(300, 'y')});
    const Row row(buildLayoutRow(*store, 1, 8, true, false));
    ASSERT_NE(row, nullptr);
    store->fetch(3); // grows the copy buffer, which may move it
    store->fetch(2);
    EXPECT_STREQ(row->text, "first line of text");
    EXPECT_EQ(std::string(row->cells[0].runText, row->cells[0].runLength), "first line of text");
}

// Lines are numbered from 1, so 0 and count + 1 are the nearest numbers without a line.
TEST(LayoutRow, MissingLinesHaveNoRow) {
    Store store = storeOf({"a"});
    EXPECT_EQ(buildLayoutRow(*store, 0, 8, true, true), nullptr);
    EXPECT_EQ(buildLayoutRow(*store, 2, 8, true, true), nullptr);
}

TEST(LayoutRow, LinesWiderThanSixteenBitColumnsAreLaidOutWhole) {
    // 9000 tabs of 8 columns take 72000 cells, and the x after them the next one.
    const Row row = rowOf(std::string(9000, '\t') + "x", 8, true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->width, 72001u);
    EXPECT_EQ(row->cells[72000].kind, LAYOUT_CELL::kCharacter);
    EXPECT_EQ(row->cells[72000].character, 'x');
    EXPECT_EQ(row->cells[72000].charIndex, 9000u);
    EXPECT_EQ(row->cells[72001].kind, LAYOUT_CELL::kEnd);
    // Cell 65535 is the last of the 8 cells of tab 8191, which begins at cell 8191 * 8 = 65528.
    EXPECT_EQ(row->cells[65535].charIndex, 65535u / 8);
}

/// Lays out every line of `lines` with comment marks; the marks of each row.
Lines marksOf(const Lines& lines, bool merge = true) {
    // All lines share one store, so a comment opened on one line reaches the rows of the later
    // ones.
    Store store = storeOf(lines);
    Lines result;
    for (std::uint32_t n = 1; n <= lines.size(); ++n) {
        const Row row(buildLayoutRow(*store, n, 4, merge, true));
        // A missing row is recorded as text that no list of expected marks contains, so it shows
        // up as a mismatch and is not dereferenced.
        result.push_back(row ? marks(*row) : "<null>");
    }
    return result;
}

TEST(LayoutComments, MarksStartAndFirstCharacterAfterEachComment) {
    struct Case {
        const char* name;
        std::string line;
        const char* marks;
    } cases[] = {
        {"block", "a /* b */ c", "..1......2.."},
        {"line comment", "x; // note", "...1......."},
        {"block then line", "/*a*/ //b", "1....21..."},
        {"touching comments", "/*a*//*b*/x", "1....1....2."},
        {"closing at the end", "x /* y */", "..1......."},
        {"unclosed", "x /* y", "..1...."},
        {"in a string", "s = \"/* no */\";", "................"},
        {"after a string", "s = \"//\"; /**/", "..........1...."},
        {"in a char literal", "c = '/'; //", ".........1.."},
        {"slash alone", "a / b /* c */", "......1......."},
        {"slash star slash opens", "/*/ x", "1....."},
        {"after a tab", "/**/\tx", "1...2....."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(marksOf({c.line}), Lines{c.marks}) << c.name;
}

TEST(LayoutComments, RunsBreakAtCommentBoundaries) {
    const Row row = rowOf("a=1; /* c */ b", 4, true, true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(kinds(*row), "011110111111018");
    EXPECT_EQ(marks(*row), ".....1......2..");
    EXPECT_EQ(std::string(row->cells[5].runText, row->cells[5].runLength), "/* c */");
}

TEST(LayoutComments, CommentsSpanningLines) {
    const Lines lines = {
        "int a;",          // 1
        "",                // 2
        "x = 1; /* start", // 3
        "middle",          // 4
        "",                // 5
        "end */ y = 2;",   // 6
        "z",               // 7
        "*/ \"/*\" /* q", // 8: a close outside any comment, and a string
        "w */ v /* u */",  // 9
    };
    const Lines expected = {
        ".......",
        ".",
        ".......1........",
        "1......",
        ".",
        "1.....2.......",
        "..",
        "........1....",
        "1...2..1.......",
    };
    EXPECT_EQ(marksOf(lines), expected);
    // Merging changes the runs but must not move a mark.
    EXPECT_EQ(marksOf(lines, false), expected);

    // A fresh store is needed here, since marksOf keeps its own to itself and the test has to see
    // the spans before and after the first marked layout.
    Store store = storeOf(lines);
    EXPECT_EQ(store->commentSpans, nullptr) << "built on demand";
    const Row plain(buildLayoutRow(*store, 1, 4, true, false));
    EXPECT_EQ(store->commentSpans, nullptr) << "rows without comment marks need no spans";
    const Row marked(buildLayoutRow(*store, 1, 4, true, true));
    const auto* spans = static_cast<const CommentSpans*>(store->commentSpans.get());
    ASSERT_NE(spans, nullptr);
    ASSERT_EQ(spans->spans.count(), 2);
    EXPECT_EQ(spans->spans[0].firstLine, 4);
    EXPECT_EQ(spans->spans[0].lineCount, 3);
    EXPECT_EQ(spans->spans[1].firstLine, 9);
    EXPECT_EQ(spans->spans[1].lineCount, 1);
}

TEST(LayoutComments, ACommentLeftOpenRunsToTheLastLine) {
    EXPECT_EQ(marksOf({"a", "b /* open", "c", "d */ \"x"}),
              (Lines{"..", "..1.......", "1.", "1...2..."}));
    // Without a close, the lines after the opening one all start with mark 1, down to the last.
    EXPECT_EQ(marksOf({"a", "b /* open", "c", "d"}), (Lines{"..", "..1.......", "1.", "1."}));
}

TEST(LayoutComments, EditsDropTheSpansAndTheNextLayoutRebuildsThem) {
    Store store = storeOf({"/* a", "b", "c */", "d"});
    EXPECT_EQ(marks(*Row(buildLayoutRow(*store, 2, 4, true, true))), "1.");
    struct Edit {
        const char* name;
        bool (*apply)(LINE_STORE&);
        const char* lineTwoMarks;
    } edits[] = {
        {"replace", [](LINE_STORE& s) { return s.replaceLine(1, "/* a */"); }, ".."},
        {"insert", [](LINE_STORE& s) { return s.insertLine(1, "/*"); }, "1......."},
        {"delete", [](LINE_STORE& s) { return s.deleteLine(1); }, ".."},
    };
    for (const auto& edit : edits) {
        // Laying out a line with comment marks builds the spans, so that the edit has something to
        // drop.
        const Row built(buildLayoutRow(*store, 1, 4, true, true));
        ASSERT_NE(store->commentSpans, nullptr);
        ASSERT_TRUE(edit.apply(*store)) << edit.name;
        EXPECT_EQ(store->commentSpans, nullptr) << edit.name;
        EXPECT_EQ(marks(*Row(buildLayoutRow(*store, 2, 4, true, true))), edit.lineTwoMarks) << edit.name;
    }
}

class LayoutCache : public ::testing::Test {
protected:
    void load(const Lines& lines) {
        std::vector<const char*> texts;
        for (const auto& line : lines)
            texts.push_back(line.c_str());
        // A failed ASSERT leaves load alone and not the test that called it. The pointers in texts
        // borrow from lines, which lives until the call returns.
        ASSERT_EQ(file.loadFromList(texts.data(), static_cast<std::uint32_t>(texts.size())), 0);
    }
    std::string kindsOf(std::uint32_t line, bool merge = false, bool comments = false) {
        const LayoutRow* row = file.displayLayout(line, merge, comments);
        return row ? kinds(*row) : "<null>";
    }

    testing::ScriptedUi ui;
    TEXT_FILE file{4};
};

TEST_F(LayoutCache, RowsComeBackFromTheirSlotUntilAnotherKeyTakesIt) {
    Lines lines(120, "ab");
    lines[4] = "ab\tc";
    load(lines);
    EXPECT_EQ(file.cellCache, nullptr);
    const LayoutRow* five = file.displayLayout(5, false, false);
    ASSERT_NE(five, nullptr);
    EXPECT_NE(file.cellCache, nullptr);
    EXPECT_EQ(file.displayLayout(5, false, false), five);
    EXPECT_EQ(file.displayLayout(6, false, false)->text, std::string("ab")) << "another slot";
    EXPECT_EQ(file.displayLayout(5, false, false), five);

    EXPECT_EQ(kindsOf(5, true), "015728") << "the merging flag is part of the key";
    EXPECT_EQ(kindsOf(105), "228") << "line 105 takes the slot of line 5";
    EXPECT_EQ(kindsOf(5), "225728");
    file.setTabSize(3);
    EXPECT_EQ(kindsOf(5), "22428") << "so is the tab size";
    EXPECT_EQ(file.displayLayout(121, false, false), nullptr);
}

TEST_F(LayoutCache, EveryChangeOfTheTextDropsTheRows) {
    load({"/* a", "b", "c */", "\td"});
    struct Edit {
        const char* name;
        bool (*apply)(TEXT_FILE&);
        const char* lineTwoKinds;
    } edits[] = {
        {"replace", [](TEXT_FILE& f) { return f.replaceLine(2, "\tb"); }, "566728"},
        {"insert", [](TEXT_FILE& f) { return f.insertLine(true, 2, "xy"); }, "228"},
        {"delete", [](TEXT_FILE& f) { return f.deleteLine(1); }, "566728"},
        {"join", [](TEXT_FILE& f) { return f.joinLines(2); }, "5667222228"},
        {"changed", [](TEXT_FILE& f) { return f.changed(), true; }, "5667222228"},
        {"tab conversion", [](TEXT_FILE& f) { return f.convertTabs(2) == 0; }, "56675667222228"},
    };
    for (const auto& edit : edits) {
        // The cache has to be filled before the edit, or finding it null afterwards would prove
        // nothing.
        ASSERT_NE(file.displayLayout(2, false, true), nullptr);
        ASSERT_TRUE(edit.apply(file)) << edit.name;
        EXPECT_EQ(file.cellCache, nullptr) << edit.name;
        EXPECT_EQ(kindsOf(2, false, true), edit.lineTwoKinds) << edit.name;
    }
}

TEST_F(LayoutCache, CommentMarksFollowEditsOfOtherLines) {
    load({"/* a", "b", "c */"});
    EXPECT_EQ(marks(*file.displayLayout(2, true, true)), "1.");
    ASSERT_TRUE(file.replaceLine(1, "/* a */"));
    EXPECT_EQ(marks(*file.displayLayout(2, true, true)), "..");
}

// Each allocation on the way to a row (the cache, its slots, the comment spans and their items,
// the row) fails in turn: the result is null, nothing half-built stays behind, and the next
// look-up gives the full row.
TEST_F(LayoutCache, OutOfMemoryGivesNullRowsAndNothingHalfBuilt) {
    const Lines lines = {"/* a", "\tb", "c */ d", "e"};
    allocation_faults::Scope faults;
    unsigned long n = 1;
    for (;; ++n) {
        // Loading again drops the cache and spans of the round before, so each round starts with
        // nothing built. It comes before the fault is armed, so its own allocations are not among
        // the counted ones.
        load(lines);
        allocation_faults::failRequest(n);
        const bool built = file.displayLayout(3, true, true) != nullptr;
        allocation_faults::disarm();
        const LayoutRow* row = file.displayLayout(3, true, true);
        ASSERT_NE(row, nullptr) << "request " << n;
        EXPECT_EQ(marks(*row), "1...2..") << "request " << n;
        EXPECT_EQ(marks(*file.displayLayout(2, true, true)), "1.....") << "request " << n;
        // A row in spite of the armed fault means that the layout needs fewer than n requests, so
        // each of them has had its turn.
        if (built)
            break;
    }
    EXPECT_GT(n, 4u) << "the cache, its slots, the spans, their items and the row each failed once";

    // A slot whose row cannot be rebuilt gives up its old row.
    allocation_faults::failFrom(1);
    // The second call matters: if the failed build had left its key in the slot, the same look-up
    // would now count as a hit and return a row that was never finished.
    EXPECT_EQ(file.displayLayout(3, false, true), nullptr);
    EXPECT_EQ(file.displayLayout(3, false, true), nullptr);
    allocation_faults::disarm();
    EXPECT_EQ(kindsOf(3, false, true), "2222228");
}

} // namespace
} // namespace znl
