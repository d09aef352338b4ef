// The file list bar, the tool bar's spinner and the about box's state text.
#include "viewer/bars/about_box.h"
#include "viewer/bars/file_list_bar.h"
#include "viewer/bars/tool_bar.h"
#include "viewer/shell/commands.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace znl {
namespace {

// Stands in for the window that owns the bar. Files are numbered from 1, so file 3 is "f3.c". The
// bar's requests are just written down in public fields, which the tests read and also set to play
// a change made elsewhere.
class Files : public FileListBarOwner {
public:
    explicit Files(int count) : count_(count) {}
    int barFileCount() const override { return count_; }
    std::string barFileName(int index) const override { return "/home/user/project/src/f" + std::to_string(index) + ".c"; }
    int barCurrentFile() const override { return current; }
    bool barFileBusy(int) const override { return false; }
    bool barFileRunning(int) const override { return false; }
    void barSelectFile(int index) override { current = index; }
    void barStartDuplicate(int index) override { duplicated = index; }
    void barOpenFile() override {}
    void barHide() override {}

    int current = 1;
    // 0 means that no duplicate was asked for, as no file has that number.
    int duplicated = 0;

private:
    int count_;
};

/// Widens `bar` until it shows `buttons` file buttons.
void widenTo(FileListBar& bar, int buttons) {
    // Searches for the width in steps of 4 pixels, because the width of a button depends on the
    // platform's font and style. If no width below 4000 fits, the loop ends without a message, so
    // the caller must check shownButtons() itself.
    for (int width = 100; width < 4000 && bar.shownButtons() != buttons; width += 4)
        bar.resize(width, bar.height());
}

TEST(FileListBar, ShowsWhatFitsAndScrollsTheCurrentFileIntoTheButtons) {
    Files files(12);
    QWidget host; // a child bar is resized at once, a window only when the platform says so
    FileListBar bar(files, &host);
    host.show();
    widenTo(bar, 6);
    EXPECT_EQ(bar.shownButtons(), 6);
    // Twelve files and six buttons leave something to scroll to. The controls are found by their
    // object names, which are numbers written as text.
    EXPECT_TRUE(bar.findChild<QScrollBar*>("720")->isEnabled());
    // The field is changed behind the bar's back, so the bar learns of it at the refresh() that
    // follows.
    files.current = 12;
    bar.refresh();
    // firstFile() is the number of files scrolled past: with 6 skipped, the buttons show files 7
    // to 12. activeButton() counts from 0, so file 12 is at 12 - 6 - 1 = 5, while the object names
    // count from 1 and call the same button "706".
    EXPECT_EQ(bar.firstFile(), 6) << "the 12th file is the last one shown";
    EXPECT_EQ(bar.activeButton(), 5);
    EXPECT_EQ(bar.findChild<QPushButton*>("706")->text(), "f12.c") << "the name, not the whole path";
    EXPECT_EQ(bar.findChild<QPushButton*>("706")->toolTip(), "/home/user/project/src/f12.c");

    bar.resize(10, bar.height());
    EXPECT_EQ(bar.shownButtons(), 2) << "a narrow bar keeps the first two buttons";
}

TEST(FileListBar, AClickSwitchesAndPressingAndMovingDuplicates) {
    Files files(3);
    FileListBar bar(files, nullptr);
    // Wide enough for all three files. Nothing is scrolled, so button "703" stands for file 3.
    bar.resize(1200, bar.height());
    bar.show();
    auto* third = bar.findChild<QPushButton*>("703");
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(files.current, 3);
    EXPECT_EQ(files.duplicated, 0);
    auto* second = bar.findChild<QPushButton*>("702");
    // The button is pressed and not released, so the moves that follow count as a drag. A click
    // has no such moves, which is why the one above left `duplicated` at 0.
    QTest::mousePress(second, Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        QTest::mouseMove(second, QPoint(5 + i, 5));
    EXPECT_EQ(files.duplicated, 2);
}

TEST(ToolBar, TheTabSpinnerStopsAtOneAndTwenty) {
    int size = 0;
    // The bar reports through these callbacks. Only the tab size is recorded; the others do
    // nothing but must be there to be called.
    ToolBar bar({.runCommand = [](int) {}, .setOption = [](int, bool) {}, .setTabSize = [&size](int s) { size = s; },
                 .hide = [] {}},
                nullptr);
    ToolBarState state;
    state.tabSize = 19;
    bar.refresh(state);
    auto* spinner = bar.findChild<QScrollBar*>("202");
    // A step up on a scroll bar lowers its value, yet it must raise the tab size. Three steps from
    // 19 would give 22, so the last two have to be held at 20.
    for (int i = 0; i < 3; ++i)
        spinner->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar.tabSize(), 20);
    EXPECT_EQ(size, 20);
    state.tabSize = 2;
    bar.refresh(state);
    // The other direction: from 2 the first step reaches 1, and the next two must not go to 0 or
    // below.
    for (int i = 0; i < 3; ++i)
        spinner->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.tabSize(), 1);
}

// The words come in a fixed order and each depends on its own fact, with two exceptions. Without a
// document the other facts do not count, and "Complete" needs a preprocessed file, so the last row
// gives a plain "File:".
TEST(AboutBox, StateTextJoinsWhatHolds) {
    struct Row {
        bool document, modified, preprocessed, complete;
        const char* text;
    } rows[] = {
        {false, false, false, false, "No File."},
        {true, false, false, false, "File:"},
        {true, true, true, true, "Modified Complete Preprocessed File:"},
        {true, false, true, false, "Preprocessed File:"},
        {true, false, false, true, "File:"},
    };
    for (const Row& row : rows) {
        AboutFacts facts;
        facts.document = row.document;
        facts.modified = row.modified;
        facts.preprocessed = row.preprocessed;
        facts.showComplete = row.complete;
        EXPECT_EQ(aboutStateText(facts), row.text);
    }
}

} // namespace
} // namespace znl
