// Selection ends on characters and after line ends, their order either way, and what they select.
#include "document/selection.h"

#include "tests/document/text_fixture.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

namespace znl {
namespace {

struct Position {
    std::uint32_t line;
    int column;
};

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override { testing::loadFixture(file); }
    Selection select(Position from, Position to) {
        Selection selection;
        selection.selectTo(file, from.line, from.column);
        selection.selectTo(file, to.line, to.column);
        return selection;
    }

    TEXT_FILE file{4};
};

TEST_F(SelectionTest, EndpointsLieOnTheCharacterCoveringTheColumnOrAfterTheLineEnd) {
    struct Case {
        Position at;
        SelectionEndpoint endpoint;
    } cases[] = {
        {{1, 3}, {1, 3, 2, 1}},     // 't'
        {{2, 1}, {2, 1, 0, 4}},     // the tab, from its first column
        {{2, 3}, {2, 1, 0, 4}},     // inside the tab: where it starts
        {{2, 5}, {2, 5, 1, 1}},     // 'b' after the tab
        {{2, 11}, {2, -10, 7, 0}},  // just after ";": 1 minus the column after the line
        {{2, 200}, {2, -10, 7, 0}}, // far beyond
        {{2, 0}, {2, -10, 7, 0}},   // a column of 0 or less means the end too
        {{2, -1}, {2, -10, 7, 0}},
        {{3, 1}, {3, 0, 0, 0}},     // an empty line has nothing but its end
    };
    for (const Case& c : cases) {
        Selection selection;
        selection.selectTo(file, c.at.line, c.at.column);
        EXPECT_EQ(selection.anchor, c.endpoint) << c.at.line << ":" << c.at.column;
        EXPECT_EQ(selection.caret, c.endpoint);
    }
}

TEST_F(SelectionTest, TheAnchorStaysAndTheCaretFollows) {
    Selection selection;
    selection.selectTo(file, 1, 2);
    selection.selectTo(file, 2, 5);
    selection.selectTo(file, 4, 1);
    EXPECT_EQ(selection.anchor, (SelectionEndpoint{1, 2, 1, 1}));
    EXPECT_EQ(selection.caret, (SelectionEndpoint{4, 1, 0, 1}));
    selection.clear();
    SelectionEndpoint start, end;
    EXPECT_FALSE(selection.bounds(&start, &end));
    selection.selectTo(file, 4, 2);
    EXPECT_EQ(selection.anchor, selection.caret) << "a new selection starts where the caret goes";
}

TEST_F(SelectionTest, BoundsAreTheSameSelectedForwardsOrBackwards) {
    struct Case {
        Position first, second; // `first` comes first in the text
    } cases[] = {
        {{1, 3}, {2, 5}},   // two lines
        {{1, 3}, {4, 1}},
        {{1, 2}, {1, 5}},   // one line
        {{1, 2}, {1, 50}},  // a character, then after the line end
        {{2, 1}, {2, 5}},   // the tab and the character after it
        {{1, 50}, {2, 1}},  // after the end of one line, then the next line
    };
    for (const Case& c : cases) {
        SelectionEndpoint forwardStart, forwardEnd, backwardStart, backwardEnd;
        ASSERT_TRUE(select(c.first, c.second).bounds(&forwardStart, &forwardEnd));
        ASSERT_TRUE(select(c.second, c.first).bounds(&backwardStart, &backwardEnd));
        EXPECT_EQ(forwardStart.line, c.first.line);
        EXPECT_EQ(forwardEnd.line, c.second.line);
        EXPECT_EQ(backwardStart, forwardStart) << c.first.line << ":" << c.first.column;
        EXPECT_EQ(backwardEnd, forwardEnd);
    }
    SelectionEndpoint start, end;
    ASSERT_TRUE(select({1, 60}, {1, 50}).bounds(&start, &end));
    EXPECT_EQ(start.column, -6) << "both after the line end: the anchor first";
}

TEST_F(SelectionTest, SelectedColumnsOfEachLine) {
    const Selection selection = select({4, 2}, {1, 3}); // backwards, ending inside "end"
    EXPECT_FALSE(selection.selectedColumns(5).has_value());
    const auto first = selection.selectedColumns(1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->first, 3);
    EXPECT_EQ(first->last, 0) << "through the line end";
    const auto middle = selection.selectedColumns(2);
    ASSERT_TRUE(middle.has_value());
    EXPECT_EQ(middle->first, 1);
    EXPECT_EQ(middle->last, 0);
    const auto last = selection.selectedColumns(4);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->first, 1);
    EXPECT_EQ(last->last, 2);

    const auto tab = select({2, 3}, {2, 2}).selectedColumns(2);
    ASSERT_TRUE(tab.has_value());
    EXPECT_EQ(tab->first, 1);
    EXPECT_EQ(tab->last, 4) << "a tab is selected over all its columns";
    const auto pastEnd = select({2, 5}, {2, 90}).selectedColumns(2);
    ASSERT_TRUE(pastEnd.has_value());
    EXPECT_EQ(pastEnd->last, -10);
    EXPECT_FALSE(Selection{}.selectedColumns(1).has_value());
}

TEST_F(SelectionTest, SelectedLinesAndWholeLines) {
    struct Case {
        Position from, to;
        bool whole;
    } cases[] = {
        {{1, 1}, {2, 90}, true},
        {{2, 90}, {1, 1}, true},  // backwards
        {{3, 1}, {4, 9}, true},   // from an empty line, whose start is its end
        {{1, 2}, {2, 90}, false}, // not from the beginning
        {{1, 1}, {2, 5}, false},  // not through the end
    };
    for (const Case& c : cases) {
        const Selection selection = select(c.from, c.to);
        std::uint32_t first = 0, last = 0;
        ASSERT_TRUE(selection.selectedLines(false, &first, &last));
        EXPECT_EQ(first, std::min(c.from.line, c.to.line));
        EXPECT_EQ(last, std::max(c.from.line, c.to.line));
        EXPECT_EQ(selection.selectedLines(true, &first, &last), c.whole) << c.from.line << ":" << c.from.column;
    }
    std::uint32_t first = 0, last = 0;
    EXPECT_FALSE(Selection{}.selectedLines(false, &first, &last));
}

TEST_F(SelectionTest, SelectedTextOfASelectionOnOneLine) {
    struct Case {
        Position from, to;
        const char* text; // null: none
    } cases[] = {
        {{1, 2}, {1, 4}, "nt "},
        {{1, 4}, {1, 2}, "nt "},
        {{1, 5}, {1, 40}, "a;"},  // through the line end
        {{1, 3}, {1, 3}, "t"},    // the character under the caret
        {{2, 2}, {2, 5}, "\tb"},
        {{1, 40}, {1, 50}, ""},   // after the line end only
        {{1, 2}, {2, 1}, nullptr},
    };
    for (const Case& c : cases) {
        const auto text = select(c.from, c.to).selectedText(file);
        if (c.text) {
            ASSERT_TRUE(text.has_value()) << c.text;
            EXPECT_EQ(*text, c.text);
        } else {
            EXPECT_FALSE(text.has_value());
        }
    }
    EXPECT_FALSE(Selection{}.selectedText(file).has_value());
}

} // namespace
} // namespace znl
