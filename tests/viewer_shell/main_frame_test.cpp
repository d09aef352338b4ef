// The main frame: start-up, titles, command routing, menus, idle work and the bars.
#include "tests/viewer_shell/frame_fixture.h"
#include "platform/core/atomic_file.h"
#include "platform/gui/qt_ui.h"
#include "viewer/shell/commands.h"
#include "text/text_file.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/document_window.h"
#include "viewer/views/line_editor.h"
#include "viewer/views/view_window.h"

#include <QMdiArea>
#include <QMenuBar>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace znl {
namespace {

using namespace command;
using testing::FrameTest;
using testing::ScopedHandler;

// Runs the program's own start-up on a temporary profile and checks the frame through its actions,
// window titles, menus and stored settings. A test that depends on a particular start prepares the
// profile before startFrame(). It then acts through commands, triggered actions, clicks or direct
// calls, and calls settle() where the effect needs posted events, idle work or deferred deletion.
// Message boxes land in `ui`, and handlers swapped for a test are put back by ScopedHandler.
TEST_F(FrameTest, LaterRunOpensOneEmptyMaximizedWindow) {
    EXPECT_TRUE(profile().writeVersion());
    MainFrame& frame = startFrame();
    EXPECT_EQ(frame.objectName(), "Zanola:MAINFRAME");
    ASSERT_EQ(frame.documentWindows().size(), 1u);
    DocumentWindow* window = frame.activeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "<1> Zanola");
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(frame.windowTitle(), "Zanola - [<1> Zanola]");
    // The window's title stands in brackets in the frame's title while the window is maximized, so
    // restoring it must shorten the frame's title at once.
    window->showNormal();
    EXPECT_EQ(frame.windowTitle(), "Zanola");
}

TEST_F(FrameTest, NoWindowAtStartWhenEveryFileGetsANewOne) {
    EXPECT_TRUE(profile().writeVersion());
    // Must be set before the start, which decides from the profile whether to open an empty
    // window.
    EXPECT_TRUE(profile().setOpenWithNewWindow(true));
    EXPECT_TRUE(startFrame().documentWindows().empty());
}

TEST_F(FrameTest, FirstRunMarksTheProfileAsUsed) {
    ASSERT_TRUE(profile().isFirstRun());
    startFrame();
    EXPECT_FALSE(profile().isFirstRun());
    EXPECT_EQ(profile().signature(), "Zanola");
}

TEST_F(FrameTest, IdleTimerRunsOnlyWhileThereIsIdleWork) {
    MainFrame& frame = startFrame();
    EXPECT_FALSE(frame.menusStale());
    EXPECT_FALSE(frame.idleTimerActive());
    frame.markMenusStale();
    EXPECT_TRUE(frame.idleTimerActive());
    settle();
    EXPECT_FALSE(frame.menusStale());
    EXPECT_FALSE(frame.idleTimerActive());

    int slices = 0;
    // Idle work returns true to be called again and false when it is finished. Here the calls give
    // 1 < 3, 2 < 3 and then 3 < 3, which is false, so the third is the last.
    frame.addIdleWork([&slices] { return ++slices < 3; });
    settle();
    // Two calls make six rounds of events, more than three slices need, so a fourth slice would
    // show up in the count.
    settle();
    EXPECT_EQ(slices, 3);
    EXPECT_FALSE(frame.idleTimerActive());
}

TEST_F(FrameTest, EveryCommandOfTheTableHasItsNumberedAction) {
    MainFrame& frame = startFrame();
    for (const CommandInfo& info : commandTable()) {
        if (info.number == SearchWord || info.number == LookupSymbol || info.number == DiveInto ||
            info.number == WhyLine)
            continue; // context menus only
        // The object name carries the command number, and the context menu tests below identify
        // their items by the same names.
        QAction* action = frame.findChild<QAction*>(QStringLiteral("command:%1").arg(info.number));
        ASSERT_NE(action, nullptr) << info.number;
        EXPECT_EQ(action->data().toInt(), info.number);
    }
    EXPECT_EQ(frame.action(Open)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(frame.action(Preprocess)->shortcut(), QKeySequence("Ctrl+P"));
}

TEST_F(FrameTest, TheProgramsStartUpGivesEveryCommandItsHandler) {
    startFrame();
    for (const CommandInfo& info : commandTable())
        EXPECT_NE(commandRegistry().find(info.number), nullptr) << info.number << " " << info.menuText;
}

TEST_F(FrameTest, CommandsRouteToTheirHandlersAndWithoutOneStayGrayed) {
    MainFrame& frame = startFrame();
    int grep = 0;
    int deletes = 0;
    {
        // Made after startFrame(), so that the handler it saves and later restores is the one the
        // start-up registered.
        ScopedHandler grepHandler(Grep, CommandHandler{.run = [&grep](const CommandContext&) { ++grep; }});
        ScopedHandler deleteHandler(DeleteLine, CommandHandler{.run = [&deletes](const CommandContext& c) {
                                                     EXPECT_NE(c.window, nullptr);
                                                     ++deletes;
                                                 }});
        EXPECT_TRUE(enabled(Grep));
        frame.runCommand(Grep);
        EXPECT_EQ(grep, 1);
        frame.runCommand(DeleteLine);
        EXPECT_EQ(deletes, 1);
        frame.activeWindow()->close();
        // Closed windows are deleted later, so the deletion has to run before the frame is asked
        // for its active window.
        settle();
        ASSERT_EQ(frame.activeWindow(), nullptr);
        frame.runCommand(DeleteLine); // a window command with no window: nothing happens
        EXPECT_EQ(deletes, 1);
    }
    {
        ScopedHandler nobody(Grep, std::nullopt);
        EXPECT_FALSE(enabled(Grep)) << "a command nobody carries out is grayed";
        // There is no count to compare here: the call has to return without a handler to run.
        frame.runCommand(Grep);
    }
    EXPECT_TRUE(enabled(Grep)) << "the program's own handler is back";
}

TEST_F(FrameTest, WindowCommandsFollowTheNumberOfWindows) {
    MainFrame& frame = startFrame();
    // With one window there is nothing to cascade, but there is one to close. The two commands
    // have different thresholds, two windows and one.
    EXPECT_FALSE(enabled(Cascade));
    EXPECT_TRUE(enabled(CloseAllWindows));
    frame.runCommand(NewWindow);
    settle();
    EXPECT_EQ(frame.documentWindows().size(), 2u);
    EXPECT_EQ(frame.activeWindow()->windowTitle(), "<2> Zanola");
    EXPECT_TRUE(enabled(Cascade));
    frame.runCommand(CloseAllWindows);
    settle();
    EXPECT_TRUE(frame.documentWindows().empty());
    EXPECT_FALSE(enabled(CloseAllWindows));
    frame.runCommand(NewWindow);
    settle();
    EXPECT_EQ(frame.activeWindow()->windowTitle(), "<3> Zanola") << "numbers are never reused";
}

TEST_F(FrameTest, ViewOptionsWithoutAWindowChangeTheProfileDefaults) {
    MainFrame& frame = startFrame();
    frame.activeWindow()->close();
    settle();
    // Reads the current default instead of assuming it, so the test holds whichever way the option
    // starts.
    const bool tabs = profile().showTabs();
    EXPECT_EQ(checked(ShowTabs), tabs);
    frame.runCommand(ShowTabs);
    EXPECT_EQ(profile().showTabs(), !tabs);
    EXPECT_EQ(checked(ShowTabs), !tabs);
}

TEST_F(FrameTest, AViewChoiceThatCannotBeWrittenIsReportedAndStillTakesEffect) {
    EXPECT_TRUE(profile().writeVersion());
    MainFrame& frame = startFrame();
    ASSERT_TRUE(frame.openDocument(home.write("tabs.c", "\tint tab;\n"), {}, true));
    settle();
    const std::string failed = "ERROR: Cannot write to file [" + *Profile::defaultProfilePath() + "].";
    // The file's own option, the view's and the frame's: each reaches the profile its own way.
    for (const int number : {ShowTabs, LineNumberings, command::ToolBar}) {
        SCOPED_TRACE(number);
        const bool before = checked(number);
        // Set again in each round, since it makes one rename fail and the three options are
        // written separately.
        AtomicFileWriter::failNextRename();
        frame.action(number)->trigger();
        settle();
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{failed});
        // Empties the record, so that the exact comparison in the next round sees that round's
        // message alone.
        ui.takeBoxes();
        EXPECT_EQ(checked(number), !before) << "the window follows the choice; only the default was not kept";
    }
}

TEST_F(FrameTest, BarsToggleAndRememberTheirState) {
    MainFrame& frame = startFrame();
    // The steps below expect the first toggle to hide the bar, so it has to start out shown.
    ASSERT_TRUE(profile().showToolBar());
    auto* toolBar = frame.findChild<QWidget*>("Zanola::ToolBar");
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_TRUE(checked(command::ToolBar));
    frame.runCommand(command::ToolBar);
    EXPECT_FALSE(toolBar->isVisible());
    EXPECT_FALSE(profile().showToolBar());
    EXPECT_FALSE(checked(command::ToolBar));

    DocumentWindow* window = frame.activeWindow();
    auto* fileListBar = window->findChild<QWidget*>("Zanola::FileListBar");
    ASSERT_NE(fileListBar, nullptr);
    EXPECT_TRUE(checked(command::FileListBar));
    // This button hides the bar in its own window and leaves the profile alone, whereas the tool
    // bar command above changes both the bar and the stored default.
    QTest::mouseClick(window->findChild<QWidget*>("722"), Qt::LeftButton); // "Go Away"
    EXPECT_FALSE(fileListBar->isVisible());
    EXPECT_TRUE(profile().showFileListBar()) << "Go Away keeps the default";
    EXPECT_FALSE(checked(command::FileListBar));
}

TEST_F(FrameTest, RecentFilesShowInTheFileMenuAsTheyAre) {
    MainFrame& frame = startFrame();
    QMenu* file = frame.menuBar()->findChildren<QMenu*>().front();
    const auto recentTexts = [&] {
        // The recent items are brought up to date when the menu is about to show. Sending the
        // signal by hand does that without opening a popup that would have to be closed again.
        QMetaObject::invokeMethod(file, "aboutToShow");
        std::vector<std::string> texts;
        for (QAction* action : file->actions())
            if (const int n = action->data().toInt(); n >= RecentFirst && n <= RecentLast)
                texts.push_back(action->text().toStdString());
        return texts;
    };
    // The newest entry comes first in the menu, so the paths are added in reverse: e.c goes in
    // first and ends up last.
    for (const char* path : {"/src/e.c", "/src/d.c", "/src/c.c", "/src/b&b.c", "/src/a.c"})
        EXPECT_TRUE(profile().addRecent(path));
    // A single '&' in an action's text marks a shortcut letter, so the one in the file name has to
    // be doubled to be displayed.
    EXPECT_EQ(recentTexts(), (std::vector<std::string>{"/src/a.c", "/src/b&&b.c", "/src/c.c", "/src/d.c", "/src/e.c"}));
    // Takes out the first entry and two from the middle, so the two that remain must close up
    // without gaps.
    for (const char* path : {"/src/a.c", "/src/c.c", "/src/d.c"})
        EXPECT_TRUE(profile().removeRecent(path));
    EXPECT_EQ(recentTexts(), (std::vector<std::string>{"/src/b&&b.c", "/src/e.c"}));
    EXPECT_TRUE(profile().removeRecent("/src/b&b.c"));
    EXPECT_TRUE(profile().removeRecent("/src/e.c"));
    EXPECT_TRUE(recentTexts().empty());
    EXPECT_FALSE(file->actions().back()->isSeparator()) << "no separator is left behind";
    EXPECT_EQ(file->actions().back()->data().toInt(), Exit);
}

TEST_F(FrameTest, ARecentFileOfAnotherViewerShowsOnceThisOneIsActiveAgain) {
    MainFrame& frame = startFrame();
    QMenu* file = frame.menuBar()->findChildren<QMenu*>().front();
    const auto firstRecent = [&] {
        QMetaObject::invokeMethod(file, "aboutToShow");
        for (QAction* action : file->actions())
            if (action->data().toInt() == RecentFirst)
                return action->text().toStdString();
        return std::string("<none>");
    };
    EXPECT_TRUE(profile().addRecent("/src/mine.c"));
    EXPECT_EQ(firstRecent(), "/src/mine.c");

    // The other viewer shares the profile file; the user works in it, then comes back.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    // The child leaves through _exit(), which skips the exit handlers and destructors it inherited
    // from the test process. Its exit code tells whether the entry was stored.
    if (other == 0)
        ::_exit(profile().addRecent("/src/theirs.c") ? 0 : 1);
    int status = 0;
    // Waiting here makes sure the child has finished writing before this process looks at the
    // profile again.
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    {
        // No other application takes the focus during the test, so the return to this one is
        // signalled by hand while a QtUi exists.
        const QtUi qtUi;
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    }
    EXPECT_EQ(firstRecent(), "/src/theirs.c");
}

TEST_F(FrameTest, ContextMenusAreCopiesOfMenuItems) {
    MainFrame& frame = startFrame();
    const auto general = popupItems([&] { frame.showContextMenu(QPoint(10, 10), ContextMenuKind::General); });
    EXPECT_EQ(general, (std::vector<std::string>{"command:100", "command:107", "-", "command:201", "command:204",
                                                 "command:205", "-", "command:202", "command:203", "-",
                                                 "command:222", "command:223"}));
    const auto toolBar = popupItems([&] { frame.showContextMenu(QPoint(10, 10), ContextMenuKind::ToolBar); });
    EXPECT_EQ(toolBar, (std::vector<std::string>{"command:188", "command:185", "command:161", "-", "command:209",
                                                 "command:210", "-", "command:182"}));
    std::string text;
    // popupItems() gives back names alone, so this case sets its own timer to see the text and the
    // enabled state. It is queued before the menu opens, and its callback closes the menu.
    QTimer::singleShot(0, [&text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failure here leaves the lambda but not the test. `text` then stays empty and the
        // comparison at the end fails as well.
        ASSERT_NE(menu, nullptr);
        text = menu->actions().front()->text().toStdString();
        EXPECT_TRUE(menu->actions().front()->isEnabled());
        EXPECT_FALSE(menu->actions().at(1)->isEnabled()) << "Files... is grayed as in the menu";
        menu->close();
    });
    frame.showContextMenu(QPoint(10, 10), ContextMenuKind::FileList);
    EXPECT_EQ(text, "Open...\tCtrl+O") << "the copy loses its first '&'";
}

TEST_F(FrameTest, ShutdownChecksAndWindowsDecideTogether) {
    MainFrame& frame = startFrame();
    bool mayClose = false;
    // The check holds a reference to the flag, so changing the flag below changes its answer
    // without registering it again.
    frame.addShutdownCheck([&mayClose] { return mayClose; });
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(frame.documentWindows().size(), 1u) << "a refusing check comes before the windows";
    mayClose = true;
    EXPECT_TRUE(frame.close());
}

TEST_F(FrameTest, TheFrameRectangleIsSavedAndComesBack) {
    EXPECT_TRUE(profile().writeVersion());
    {
        // The reference is confined to this block because the frame it names is destroyed by the
        // reset below, where `frame` means the fixture's pointer again.
        MainFrame& frame = startFrame();
        frame.setGeometry(60, 50, 640, 480);
        ASSERT_TRUE(frame.close());
    }
    const auto saved = profile().loadFrameRect();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 640);
    EXPECT_EQ(saved->height, 480);
    frame.reset();
    MainFrame& again = startFrame();
    // The size alone is compared, and the position may differ.
    EXPECT_EQ(again.geometry().size(), QSize(640, 480));
}

TEST_F(FrameTest, EveryCommandWritesAnEditedLineBackFirstAndWaitsWhileItIsRefused) {
    MainFrame& frame = startFrame();
    DocumentWindow* first = frame.activeWindow();
    ASSERT_NE(first, nullptr);
    ViewWindowBase* view = first->viewWindow();
    ASSERT_NE(view, nullptr);
    LineEditor& editor = LineEditor::of(*view);
    editor.openAt(1, 0);
    ASSERT_TRUE(editor.isOpen());
    editor.setText(QStringLiteral("a\u03A9b")); // a character the file cannot store
    editor.setModified(true);
    // The command first tries to store the open line. The refusal shows one box, keeps the editor
    // open and stops the command before it makes a window.
    frame.runCommand(NewWindow);
    settle();
    EXPECT_EQ(frame.documentWindows().size(), 1u) << "the command waits for the line";
    EXPECT_EQ(ui.takeBoxes().size(), 1u);
    EXPECT_TRUE(editor.isOpen());

    // The same editor is still open, so text that can be stored is enough to let the same command
    // through.
    editor.setText(QStringLiteral("edited"));
    editor.setModified(true);
    frame.runCommand(NewWindow);
    settle();
    EXPECT_EQ(frame.documentWindows().size(), 2u);
    EXPECT_FALSE(editor.isOpen());
    // Asked of the first window, since the command has opened a second one by now. The edit must
    // have reached the file it was made in.
    EXPECT_EQ(std::string(first->currentFile()->document().file()->lineText(1)), "edited");
}

} // namespace
} // namespace znl
