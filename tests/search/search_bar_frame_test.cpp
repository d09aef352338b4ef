// The search bar docked in the frame: it follows the active view when a window is activated,
// minimised or switches its file, before any command of its own.
#include "tests/viewer_shell/frame_fixture.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/search/search_bar.h"
#include "viewer/shell/commands.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

namespace znl::testing {
namespace {

// Runs the search bar inside a whole frame and checks that its line box and forward button follow
// the active view, with no event processing between a change and its check. The constructor writes
// the profile version and starts the frame before it looks up the bar, because the bar is found as
// a child of the running frame. Tests open, switch and close files through the frame, so the bar
// hears of these changes from there and not from the test.
class SearchBarFrameTest : public FrameTest {
protected:
    SearchBarFrameTest() {
        EXPECT_TRUE(profile().writeVersion());
        startFrame();
        bar = frame->findChild<SearchBar*>(QStringLiteral("searchbar"));
    }
    WindowDocumentView& open(const char* name, const char* text, std::uint32_t line) {
        EXPECT_TRUE(frame->openDocument(files.write(name, text), RealLine{line}, true));
        return *frame->activeWindow()->currentFile();
    }
    // The result of the lookup is dereferenced at once, so bar must be set and the numeric object
    // name must exist.
    QLineEdit& lineEdit() const { return *bar->findChild<QLineEdit*>(QStringLiteral("400")); }
    QString lineBox() const { return lineEdit().text(); }
    bool forwardEnabled() const { return bar->findChild<QPushButton*>(QStringLiteral("403"))->isEnabled(); }

    SearchBar* bar = nullptr;
    TempDir files;
};

TEST_F(SearchBarFrameTest, FollowsTheActiveViewAtOnce) {
    ASSERT_NE(bar, nullptr);
    WindowDocumentView& a = open("a.c", "one\ntwo\nthree\n", 1);
    DocumentWindow& first = *frame->activeWindow();
    bar->searchFor("two");
    ASSERT_TRUE(bar->matchCurrent());
    EXPECT_EQ(lineBox(), "2");

    frame->runCommand(command::NewWindow);
    DocumentWindow& second = *frame->activeWindow();
    ASSERT_NE(&second, &first);
    EXPECT_FALSE(forwardEnabled()) << "an empty window has no lines to search";
    open("b.c", "b\nb\nb\nb\n", 4);
    EXPECT_EQ(lineBox(), "4");
    EXPECT_TRUE(forwardEnabled());

    frame->client()->setActiveSubWindow(&first);
    ASSERT_EQ(frame->activeWindow(), &first);
    EXPECT_EQ(lineBox(), "2");
    EXPECT_FALSE(bar->matchCurrent()) << "another view came between: the match is forgotten";
    EXPECT_EQ(a.currentLine(), 2);

    first.showMinimized();
    EXPECT_FALSE(forwardEnabled()) << "a minimised window has no active view";
    EXPECT_EQ(lineBox(), "");
    first.showMaximized();
    EXPECT_TRUE(forwardEnabled());
    EXPECT_EQ(lineBox(), "2");
}

TEST_F(SearchBarFrameTest, ANewFileStartsWithoutTheLineNumbersOfAClosedOne) {
    open("a.c", "1\n2\n3\n", 1);
    lineEdit().setText("2");
    QTest::keyClick(&lineEdit(), Qt::Key_Return);
    QTest::keyClick(&lineEdit(), Qt::Key_Up);
    // The box showed 2 before Up was pressed as well, so the missing beep is what proves that
    // Return had stored a number.
    ASSERT_EQ(lineBox(), "2");
    ASSERT_EQ(ui.beeps, 0);
    frame->runCommand(command::Close);
    open("b.c", "1\n2\n3\n", 1);
    QTest::keyClick(&lineEdit(), Qt::Key_Up);
    EXPECT_EQ(ui.beeps, 1) << "no numbers remembered for the new file";
    EXPECT_EQ(lineBox(), "1");
}

} // namespace
} // namespace znl::testing
