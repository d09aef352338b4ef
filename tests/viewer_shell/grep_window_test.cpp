// The grep window of the viewer: command 145 opens one modeless dialog, its search runs in idle
// slices, a pick opens the file at its line, the settings go to section "ZNLGrep" when it closes,
// and quitting is refused while it searches and keeps it when a document window refuses.
#include "tests/viewer_shell/frame_fixture.h"
#include "platform/core/paths.h"
#include "platform/core/private_profile.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/grep_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTest>

namespace znl {
namespace {

using testing::FrameTest;

// Works the grep dialog from outside, through child widgets found by number, much as a user would.
// A test calls startFrame(), search() and waitForTheEnd() in that order, because search() sends
// its command through `frame` and the search advances while events are pumped. Results are then
// read back from the list, the document windows or the profile. The dialog is looked up anew by
// the helpers, so none of them holds a pointer to a closed one.
class GrepWindowTest : public FrameTest {
protected:
    GrepWindowTest() { installGrepCommands(commandRegistry()); }
    // The base destructor also resets the frame, but it runs after this body, so the frame goes
    // here while the grep handler is still registered.
    ~GrepWindowTest() override {
        frame.reset();
        commandRegistry().remove(command::Grep);
    }

    void SetUp() override {
        root = fullPath(tree.path()).value();
        tree.write("a.c", "int foo;\nint bar;\n");
        for (int i = 0; i < 40; ++i)
            tree.write("many/f" + std::to_string(i) + ".c", std::string(200, '\n') + "int bar;\n");
    }

    static QWidget* dialog() {
        QWidget* found = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "ZNLGREPDLG") {
                EXPECT_EQ(found, nullptr) << "one grep window at most";
                found = window;
            }
        return found;
    }
    // Needs an open dialog, since the result of dialog() is used without a check. A number with no
    // child of the wanted widget type gives null.
    template <class Widget = QWidget> static Widget* control(int number) {
        return dialog()->findChild<Widget*>(QString::number(number));
    }
    static std::vector<std::string> listLines() {
        std::vector<std::string> lines;
        auto* list = control<QListView>(1000);
        for (int row = 0; row < list->model()->rowCount(); ++row)
            lines.push_back(list->model()->index(row, 0).data().toString().toStdString());
        return lines;
    }
    static bool searching() { return control(2000)->isEnabled(); }

    /// Opens the grep window and starts a search for `pattern` in the tree.
    void search(const char* pattern, bool recurse) {
        frame->runCommand(command::Grep);
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_NE(dialog(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return dialog()->isVisible(); }));
        control<QLineEdit>(3300)->setText(QString::fromStdString(root));
        control<QLineEdit>(3301)->setText(pattern);
        control<QLineEdit>(3302)->setText("*.c");
        // The box is clicked if its state differs from the wanted one, as it may start checked
        // from saved settings.
        if (control<QAbstractButton>(3202)->isChecked() != recurse)
            control<QAbstractButton>(3202)->click();
        QTest::mouseClick(control(3000), Qt::LeftButton);
    }
    static bool waitForTheEnd() {
        // After a timeout of 20 seconds the list is not read at all. Otherwise its last row must
        // be the closing line, so a search that ended some other way gives false.
        return QTest::qWaitFor([] { return !searching(); }, 20000) && listLines().back().starts_with("... done!");
    }

    std::string setting(const char* key) const {
        return getPrivateProfileString(kGrepSection, key, "<missing>", profile().profileName().c_str());
    }

    testing::TempDir tree;
    std::string root;
};

TEST_F(GrepWindowTest, SearchesInIdleTimeAndAPickOpensTheFileAtItsLine) {
    startFrame();
    search("bar", false);
    EXPECT_TRUE(searching()) << "the search works in the frame's idle slices, not in a loop of its own";
    EXPECT_TRUE(frame->idleTimerActive());
    ASSERT_TRUE(waitForTheEnd());

    auto* list = control<QListView>(1000);
    const auto lines = listLines();
    // Line numbers are padded to six characters: five blanks before 2 here, one blank before 70000
    // in the next test.
    const auto match = std::find(lines.begin(), lines.end(), "     2: int bar;");
    ASSERT_NE(match, lines.end());
    const QModelIndex row = list->model()->index(static_cast<int>(match - lines.begin()), 0);
    const QPoint point = list->visualRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
    settle();
    ASSERT_NE(frame->activeWindow(), nullptr);
    EXPECT_TRUE(frame->activeWindow()->holdsFile(root + "/a.c"));
    EXPECT_EQ(frame->activeWindow()->currentFile()->currentLine(), 2);

    QPointer<QWidget> first = dialog();
    frame->runCommand(command::Grep);
    EXPECT_EQ(dialog(), first.data()) << "the one grep window comes to the top again";
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(GrepWindowTest, APickBeyondSixteenBitsOpensThatLine) {
    std::string big;
    for (int i = 1; i < 70000; ++i)
        big += "x\n";
    tree.write("big.c", big + "int far;\n");
    startFrame();
    search("far", false);
    ASSERT_TRUE(waitForTheEnd());
    auto* list = control<QListView>(1000);
    const auto lines = listLines();
    const auto match = std::find(lines.begin(), lines.end(), " 70000: int far;");
    ASSERT_NE(match, lines.end());
    const QModelIndex row = list->model()->index(static_cast<int>(match - lines.begin()), 0);
    // The click below goes to a point in the viewport, so the row has to be in view first.
    list->scrollTo(row);
    const QPoint point = list->visualRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
    settle();
    ASSERT_NE(frame->activeWindow(), nullptr);
    EXPECT_TRUE(frame->activeWindow()->holdsFile(root + "/big.c"));
    EXPECT_EQ(frame->activeWindow()->currentFile()->currentLine(), 70000u);
}

TEST_F(GrepWindowTest, ClosingWritesTheSettingsAndTheNextWindowReadsThem) {
    startFrame();
    search("bar", true);
    ASSERT_TRUE(waitForTheEnd());
    QPointer<QWidget> first = dialog();
    QTest::mouseClick(control(1), Qt::LeftButton); // "&Done"
    // The QPointer turns null when the dialog is destroyed, so the window opened below cannot be
    // the old one shown again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    settle();
    EXPECT_EQ(setting("Pattern"), "bar");
    EXPECT_EQ(setting("Directory"), root);
    EXPECT_EQ(setting("SearchSubdirectories"), "1");
    EXPECT_NE(setting("ScreenCoordinates"), "<missing>");

    frame->runCommand(command::Grep);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return dialog()->isVisible(); }));
    EXPECT_EQ(control<QLineEdit>(3301)->text(), "bar");
    EXPECT_TRUE(control<QAbstractButton>(3202)->isChecked());
}

TEST_F(GrepWindowTest, QuittingIsRefusedWhileASearchRunsAndEndsTheWindowAfterwards) {
    startFrame();
    search("bar", true);
    // close() must meet a running search, which is why this one goes through the subdirectory with
    // its 40 files.
    ASSERT_TRUE(searching());
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Note: " + std::string(kCloseGrepFirst)});
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->documentWindows().empty()) << "no document window was asked";

    ASSERT_TRUE(waitForTheEnd());
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(dialog(), nullptr) << "the grep window goes with the frame";
    EXPECT_EQ(setting("Pattern"), "bar");
}

TEST_F(GrepWindowTest, ADocumentWindowThatRefusesToCloseKeepsTheGrepResults) {
    startFrame();
    const std::string edited = tree.write("edited.c", "int x;\n");
    ASSERT_TRUE(frame->openDocument(edited, RealLine{1}, false));
    ASSERT_TRUE(frame->activeWindow()->currentFile()->replaceLine(1, "int y;"));
    search("foo", false);
    // A search still running would refuse the close by itself, and the document window would not
    // be asked.
    ASSERT_TRUE(waitForTheEnd());
    const auto results = listLines();

    ui.answerCancel();
    EXPECT_FALSE(frame->close());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::YesNoCancel);
    // Runs deferred deletions, so a dialog closed by mistake would be gone before the next check.
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(listLines(), results);
    EXPECT_EQ(testing::TempDir::read(edited), "int x;\n");
}

} // namespace
} // namespace znl
