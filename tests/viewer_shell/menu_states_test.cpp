// The grayed and checked rules of the menu items, and keeping the frame on screen.
#include "viewer/shell/commands.h"
#include "viewer/shell/frame_geometry.h"
#include "viewer/shell/menu_states.h"

#include <gtest/gtest.h>

namespace znl {
namespace {

using namespace command;

// Tests the rules that gray and check menu items, the fitting of a saved frame rectangle to the
// screen, and the command table behind the menu, all on plain values with no real window. The
// builders stack up: an empty window becomes a text file, which becomes a preprocessed one, and
// each returns its own MenuFacts by value. A test changes a few facts on such a copy and asks
// grayedByRule or checkedByRule about a command number.
MenuFacts emptyWindow() {
    MenuFacts f;
    f.window = true;
    f.windows = 1;
    return f;
}

MenuFacts textFile() {
    MenuFacts f = emptyWindow();
    f.loaded = f.hasLines = true;
    f.editingAllowed = true;
    f.windowFiles = 1;
    return f;
}

MenuFacts preprocessedFile() {
    MenuFacts f = textFile();
    f.symbolList = f.preprocessInfo = f.blockInfo = true;
    return f;
}

TEST(MenuStates, GrayedItemsFollowTheFacts) {
    struct Row {
        int command;
        bool noWindow, empty, text, preprocessed; // true: enabled
    };
    // Default facts describe a viewer with no window open; the first column expects only Open and
    // About to be enabled then.
    MenuFacts none;
    const Row rows[] = {
        {Reopen, false, false, true, true},
        {Save, false, false, false, false}, // nothing modified
        {SaveAs, false, false, true, true},
        {Close, false, false, true, true},
        {Print, false, false, true, true},
        {Copy, false, false, false, false},
        {Duplicate, false, false, false, false}, // one window only
        {EditLine, false, false, true, true},
        {AddLine, false, false, true, true},
        {Preprocess, false, false, true, true},
        {CancelPreprocess, false, false, false, false},
        {BrowseSymbols, false, false, false, true},
        {FreePreprocessInfo, false, false, false, true},
        {GoToBlockStart, false, false, false, true},
        {Search, false, false, true, true},
        {Files, false, false, false, false},
        {TextFont, false, true, true, true},
        {Cascade, false, false, false, false},
        {CloseAllWindows, false, true, true, true},
        {Open, true, true, true, true},
        {About, true, true, true, true},
    };
    // The table says what is enabled and the rule says what is grayed, hence the negations.
    // Cascade is false in all four columns, as no state here has more than one window.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(!grayedByRule(row.command, none), row.noWindow);
        EXPECT_EQ(!grayedByRule(row.command, emptyWindow()), row.empty);
        EXPECT_EQ(!grayedByRule(row.command, textFile()), row.text);
        EXPECT_EQ(!grayedByRule(row.command, preprocessedFile()), row.preprocessed);
    }
}

TEST(MenuStates, BusyRunsAndEditingGrayTheirItems) {
    MenuFacts f = preprocessedFile();
    f.busy = f.run = true;
    for (int number : {Reopen, Convert, EditLine, InsertLine, AddLine, DeleteLine, JoinLines, Preprocess})
        EXPECT_TRUE(grayedByRule(number, f)) << number;
    EXPECT_FALSE(grayedByRule(Close, f)) << "another view's run keeps Close";
    // With this fact added Close turns gray, while CancelPreprocess, grayed in every column of the
    // table above, becomes available.
    f.fileBusy = true;
    EXPECT_TRUE(grayedByRule(Close, f));
    EXPECT_FALSE(grayedByRule(CancelPreprocess, f));

    MenuFacts readOnly = textFile();
    readOnly.editingAllowed = false;
    EXPECT_TRUE(grayedByRule(DeleteLine, readOnly));
    MenuFacts included = textFile();
    included.includedSymbols = true;
    EXPECT_TRUE(grayedByRule(Preprocess, included));
    // Together these facts lift the rules that gray Duplicate, Cascade, Save, Copy and Files in
    // the table's text column.
    MenuFacts twoWindows = textFile();
    twoWindows.windows = 2;
    twoWindows.modified = twoWindows.selection = true;
    twoWindows.windowFiles = 2;
    for (int number : {Duplicate, Cascade, TileVertical, Save, Copy, Files})
        EXPECT_FALSE(grayedByRule(number, twoWindows)) << number;
}

TEST(MenuStates, ToggleChecksShowTheirValues) {
    MenuFacts f;
    f.showTabs = f.toolBar = true;
    EXPECT_TRUE(checkedByRule(ShowTabs, f));
    EXPECT_TRUE(checkedByRule(ToolBar, f));
    EXPECT_FALSE(checkedByRule(ShowComplete, f));
    // A command that is no toggle has no value to show and simply reads as unchecked.
    EXPECT_FALSE(checkedByRule(Open, f));
    EXPECT_TRUE(isToggle(FileListBar));
    EXPECT_FALSE(isToggle(Open));
}

TEST(FrameGeometry, SavedRectangleComesBackOnScreen) {
    const QRect screen(0, 0, 1000, 800);
    struct Row {
        QRect saved, expected;
    } rows[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},
        {{900, 700, 400, 300}, {600, 500, 400, 300}},   // partly off: shifted back
        {{-50, -20, 400, 300}, {0, 0, 400, 300}},
        {{-100, 50, 1400, 900}, {0, 0, 1000, 800}},     // larger than the screen: clipped
    };
    // In the second row the right edge is 900 + 400 = 1300, 300 past the screen, so x becomes 600;
    // the bottom is 1000, 200 past, so y becomes 500. The size changes only when it exceeds the
    // screen.
    for (const Row& row : rows)
        EXPECT_EQ(keepOnScreen(row.saved, screen), row.expected);
}

TEST(Commands, TableAndMenuAgree) {
    // An entry of 0 passes without a lookup; any other number in a popup must be in the command
    // table.
    for (const MenuPopup& popup : mainMenu())
        for (int number : popup.items)
            EXPECT_TRUE(number == 0 || findCommand(number)) << number;
    EXPECT_EQ(findCommand(113), nullptr);
    EXPECT_STREQ(findCommand(EditLine)->shortcut, "Alt+E");
}

} // namespace
} // namespace znl
