// Document windows in the frame: start-up files, titles, Duplicate, closing with its questions,
// recent files, drops, the Open dialog's memory and the menu states of real documents.
#include "tests/support/gui/file_dialog_actions.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/viewer_shell/frame_fixture.h"
#include "platform/gui/file_dialogs.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol_table.h"
#include "preprocess/visible_map.h"
#include "viewer/document_layer/window_document_view.h"
#include "platform/core/memory.h"
#include "platform/core/paths.h"
#include "viewer/shell/commands.h"

#include <QFileDialog>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

namespace znl {
namespace {

using namespace command;
using testing::FrameTest;
using testing::ModalDriver;
using testing::TempDir;

// Drives a real frame by commands, keys and mouse clicks, and reads the outcome from window
// titles, file counts, menu states, profile values, files on disk and the recorded message boxes.
// A typical test starts the frame with startLater(), writes its documents into `files`, opens them
// through openDocument() and then looks at whichever window is active. The order of steps matters:
// a setting that shapes the start goes into the profile before the frame exists, and an answer is
// queued in `ui` before the step that asks. The helpers reach the window through the fixture's
// `frame`, so they work only once a frame has been started.
class DocumentWindowTest : public FrameTest {
protected:
    /// A later run: one empty window.
    MainFrame& startLater() {
        // The version has to be in the profile before the frame starts. Without it the start
        // counts as a first run and opens the sample file, so window and file counts would be off
        // by one.
        EXPECT_TRUE(profile().writeVersion());
        return startFrame();
    }
    std::string write(const char* name, const char* text) { return files.write(name, text); }
    // Needs an active window, since the pointer is not checked. The result changes with
    // activation, so a test that works with two windows keeps its own reference, taken while the
    // window in question is active.
    DocumentWindow& active() { return *frame->activeWindow(); }
    std::string title() { return active().windowTitle().toStdString(); }
    /// The title of window `number` showing `path`.
    static std::string titleOf(int number, const std::string& path, const char* modified = "") {
        // For example, number 2 with "*" for a.c gives "<2> a.c*" if displayName() yields "a.c".
        // The number is that of the window, not of the file.
        return "<" + std::to_string(number) + "> " + displayName(path) + modified;
    }

    TempDir files;
};

TEST_F(DocumentWindowTest, FirstRunOpensTheSampleOfTheHomeDirectory) {
    // No version has been written to the profile, which makes this a first run.
    MainFrame& frame = startFrame();
    ASSERT_EQ(frame.documentWindows().size(), 1u);
    EXPECT_EQ(active().fileCount(), 1);
    EXPECT_EQ(title(), titleOf(1, home.file("sample.txt")));
    EXPECT_EQ(frame.windowTitle().toStdString(), "Zanola - [" + titleOf(1, home.file("sample.txt")) + "]");
}

TEST_F(DocumentWindowTest, AnInitDirectoryIsTheHomeOfTheFirstRunSample) {
    const std::string other = files.write("elsewhere/sample.txt", "the other sample\n");
    ViewerCommandLine commandLine;
    // The value ends in a slash and names a directory, while homeDirectory() and the error text
    // below give it without the slash.
    commandLine.init = files.file("elsewhere/");
    MainFrame& frame = startFrame(commandLine);
    EXPECT_EQ(frame.homeDirectory(), files.file("elsewhere"));
    EXPECT_EQ(title(), titleOf(1, other));
    EXPECT_FALSE(profile().profilePath()) << "a directory opens no profile file";

    // The member is reached through `this` because the local reference has the same name. That
    // reference is dead once the frame is destroyed, so the second start's result is read from
    // `ui` instead.
    this->frame.reset();
    commandLine.init = files.file("missing/");
    startFrame(commandLine);
    EXPECT_EQ(ui.shownTexts().back(), "ERROR: Cannot access directory " + files.file("missing"));
}

TEST_F(DocumentWindowTest, CommandLineFileOpensAtItsLine) {
    const std::string path = write("lines.c", "one\ntwo\nthree\nfour\n");
    ViewerCommandLine commandLine;
    commandLine.file = path;
    // Lines count from 1, so 3 is the line "three".
    commandLine.line = 3;
    startFrame(commandLine);
    ASSERT_NE(active().currentFile(), nullptr);
    EXPECT_EQ(active().currentFile()->currentLine(), 3);
}

TEST_F(DocumentWindowTest, AnEditShowsInTheTitleOfEveryWindowOfTheDocument) {
    MainFrame& frame = startLater();
    const std::string a = write("a.c", "int a;\nint b;\n");
    // With true as the last argument the file goes into the active window.
    // ARequestRaisesTheWindowThatHoldsTheFile shows the other value, which looks for a window that
    // has the file already.
    ASSERT_TRUE(frame.openDocument(a, {}, true));
    DocumentWindow& first = active();
    EXPECT_FALSE(enabled(Duplicate)) << "there is no other window yet";
    frame.runCommand(NewWindow);
    DocumentWindow& second = active();
    ASSERT_NE(&first, &second);
    ASSERT_TRUE(second.addFileFrom(*first.currentFile()));
    // The addresses are compared because both windows must view one shared document. Two equal
    // copies would pass a comparison of contents, but an edit in one would not reach the other.
    EXPECT_EQ(&second.currentFile()->document(), &first.currentFile()->document());
    EXPECT_TRUE(enabled(Duplicate));
    EXPECT_EQ(second.windowTitle().toStdString(), titleOf(2, a));
    // The command goes to the active window, which is the second one. The first gets its star
    // without being touched, through the shared document.
    frame.runCommand(DeleteLine);
    EXPECT_EQ(second.windowTitle().toStdString(), titleOf(2, a, "*"));
    EXPECT_EQ(first.windowTitle().toStdString(), titleOf(1, a, "*"));
    EXPECT_TRUE(second.addFileFrom(*first.currentFile())) << "the same document only becomes current";
    EXPECT_EQ(second.fileCount(), 1);
}

TEST_F(DocumentWindowTest, ACopyThatCannotBeMadeIsReportedOnce) {
    MainFrame& frame = startLater();
    ASSERT_TRUE(frame.openDocument(write("a.c", "int a;\n"), {}, true));
    DocumentWindow& first = active();
    frame.runCommand(NewWindow);
    DocumentWindow& second = active();
    // Drops the boxes of the set-up, so that the count below is about the failed copy alone.
    ui.takeBoxes();
    {
        // The faults last as long as this block. The checks after it build strings and vectors of
        // their own and need memory again.
        allocation_faults::Scope faults;
        allocation_faults::failFrom(1);
        EXPECT_FALSE(second.addFileFrom(*first.currentFile()));
    }
    const std::vector<std::string> shown = ui.shownTexts();
    // Counts the message instead of looking for it, because a failure passed up through several
    // levels could be reported at more than one of them.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "ERROR: Out of memory!"), 1);
    EXPECT_EQ(second.fileCount(), 0);
}

// Duplicate works in two steps: the command puts the active window into a dragging state, and a
// click or Escape ends it. The drop adds a view of the same document to the target and leaves the
// source's file where it is.
TEST_F(DocumentWindowTest, DuplicateDragsTheFileIntoTheWindowItIsDroppedOn) {
    MainFrame& frame = startLater();
    const std::string a = write("dup.c", "d\n");
    ASSERT_TRUE(frame.openDocument(a, {}, true));
    DocumentWindow& source = active();
    frame.runCommand(NewWindow);
    DocumentWindow& target = active();
    // Side by side, the centre of the target is not covered by the source, so the point of the
    // drop belongs to one window without doubt.
    frame.runCommand(TileVertical);
    // NewWindow left the target active, and Duplicate takes the file of the active window. The
    // source must therefore be brought back first.
    frame.client()->setActiveSubWindow(&source);
    settle();
    frame.runCommand(Duplicate);
    ASSERT_TRUE(source.duplicating());
    // The click is sent to the source, which is the window that is dragging, so the target's
    // centre is converted by way of screen coordinates into the source's own. The point lies
    // outside the source.
    const QPoint overTarget = source.mapFromGlobal(target.mapToGlobal(target.rect().center()));
    QTest::mouseClick(&source, Qt::LeftButton, {}, overTarget);
    EXPECT_FALSE(source.duplicating());
    ASSERT_EQ(target.fileCount(), 1);
    EXPECT_EQ(&target.currentFile()->document(), &source.currentFile()->document());
    EXPECT_EQ(frame.activeWindow(), &target) << "the window that took the file comes to the top";

    // The target is active since the drop, so this second drag starts there and Escape is sent to
    // it.
    frame.runCommand(Duplicate);
    QTest::keyClick(&target, Qt::Key_Escape);
    EXPECT_FALSE(target.duplicating()) << "Escape ends it without a drop";
    EXPECT_EQ(source.fileCount(), 1);
}

// DeleteLine takes "x1" out of the document in memory, while the disk still holds "x1\nx2\n". Only
// the answer Yes writes, which leaves "x2\n"; Cancel also stops the closing and makes
// closeAllFiles() return false.
TEST_F(DocumentWindowTest, ClosingAllFilesAsksAboutTheModifiedOneAndKeepsItsFileOnDisk) {
    struct Case {
        BoxAnswer answer;
        bool closed;
        const char* onDisk;
    } cases[] = {
        {BoxAnswer::Cancel, false, "x1\nx2\n"},
        {BoxAnswer::No, true, "x1\nx2\n"},
        {BoxAnswer::Yes, true, "x2\n"},
    };
    MainFrame& frame = startLater();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Both files are written anew in each round, so nothing that an earlier answer saved can
        // reach a later one.
        const std::string modified = write("m.c", "x1\nx2\n");
        const std::string other = write("o.c", "y\n");
        ASSERT_TRUE(frame.openDocument(modified, {}, true));
        frame.runCommand(DeleteLine);
        ASSERT_TRUE(frame.openDocument(other, {}, true));
        // One answer is enough: o.c is unmodified and closes without a question before m.c is
        // asked about. After Cancel the count is therefore 1 and not 2.
        ui.answer(c.answer);
        EXPECT_EQ(active().closeAllFiles(), c.closed);
        EXPECT_EQ(TempDir::read(modified), c.onDisk);
        const auto boxes = ui.takeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "The file (" + modified + ") is modified.\nSave it now?");
        EXPECT_EQ(active().fileCount(), c.closed ? 0 : 1) << "the later file is closed first";
        // After Cancel the modified file is still open. It is closed here without saving, and its
        // box dropped, so that the next round begins with an empty window and no old boxes.
        if (!c.closed) {
            ui.answerNo();
            ASSERT_TRUE(active().closeAllFiles());
            ui.takeBoxes();
        }
    }
}

TEST_F(DocumentWindowTest, QuittingAsksAboutEachModifiedFileButNotAboutClosingTheWindow) {
    MainFrame& frame = startLater();
    for (const char* name : {"p.c", "q.c"}) {
        ASSERT_TRUE(frame.openDocument(write(name, "1\n2\n"), {}, true));
        frame.runCommand(DeleteLine);
    }
    ui.answerNo().answerNo();
    EXPECT_TRUE(frame.close());
    // The whole list is compared, so a question about closing the window's two files would fail
    // the test. The file opened last is asked about first.
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{
                                   "Question: The file (" + files.file("q.c") + ") is modified.\nSave it now?",
                                   "Question: The file (" + files.file("p.c") + ") is modified.\nSave it now?"}));
}

TEST_F(DocumentWindowTest, AWindowWithSeveralFilesAsksBeforeClosingThem) {
    MainFrame& frame = startLater();
    ASSERT_TRUE(frame.openDocument(write("one.c", "1\n"), {}, true));
    ASSERT_TRUE(frame.openDocument(write("two.c", "2\n"), {}, true));
    // Neither file is modified, so the one question to answer is the one about closing the
    // window's files. No keeps both files open.
    ui.answerNo();
    EXPECT_FALSE(active().close());
    EXPECT_EQ(active().fileCount(), 2);
    ui.answerYes();
    EXPECT_TRUE(active().close());
    EXPECT_EQ(ui.shownTexts().back(), "Question: Close all files of this window?");
}

TEST_F(DocumentWindowTest, RecentFilesFollowOpeningClosingAndReopening) {
    MainFrame& frame = startLater();
    const std::string a = write("recent.c", "r\n");
    ASSERT_TRUE(frame.openDocument(a, {}, true));
    // The list holds files that were closed. Opening one takes it out again, as the last check of
    // this test shows after the entry is triggered.
    EXPECT_EQ(profile().recentCount(), 0) << "an open file is not a recent one";
    frame.runCommand(Close);
    ASSERT_EQ(profile().recentCount(), 1);
    EXPECT_EQ(profile().recentEntry(0), a);
    QMenu* file = frame.menuBar()->findChildren<QMenu*>().front();
    // The menu is never put on the screen. Its signal is raised by hand so that the frame brings
    // the menu up to date, and the entry for the recent file is looked up only after that.
    QMetaObject::invokeMethod(file, "aboutToShow");
    QAction* entry = frame.findChild<QAction*>("command:113");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(title(), titleOf(1, a));
    EXPECT_EQ(profile().recentCount(), 0);
}

TEST_F(DocumentWindowTest, AFileAlreadyInTheWindowBecomesCurrentWithABeep) {
    MainFrame& frame = startLater();
    const std::string a = write("a.c", "a\n");
    ASSERT_TRUE(frame.openDocument(a, {}, true));
    ASSERT_TRUE(frame.openDocument(write("b.c", "b\n"), {}, true));
    // The file is already in this window, so the request still succeeds but adds no entry: the
    // count stays at 2 and a.c becomes current.
    ASSERT_TRUE(frame.openDocument(a, {}, true));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(active().fileCount(), 2);
    EXPECT_EQ(title(), titleOf(1, a));
}

TEST_F(DocumentWindowTest, ARequestRaisesTheWindowThatHoldsTheFile) {
    MainFrame& frame = startLater();
    const std::string a = write("held.c", "h\n");
    ASSERT_TRUE(frame.openDocument(a, {}, true));
    DocumentWindow* holder = &active();
    frame.runCommand(NewWindow);
    ASSERT_NE(&active(), holder);
    // The new window is empty and active. With false as the last argument the file is not added to
    // it; the window that already has the file comes up instead.
    ASSERT_TRUE(frame.openDocument(a, {}, false));
    EXPECT_EQ(&active(), holder);
    EXPECT_EQ(holder->fileCount(), 1);
}

TEST_F(DocumentWindowTest, AFileThatFailsToOpenClosesTheWindowMadeForIt) {
    // Set before the start, this makes the frame come up without a window. Any window left at the
    // end would then be the one made for the missing file.
    EXPECT_TRUE(profile().setOpenWithNewWindow(true));
    MainFrame& frame = startLater();
    ASSERT_TRUE(frame.documentWindows().empty());
    EXPECT_FALSE(frame.openDocument(files.file("missing.c"), {}, false));
    // Lets pending events run before the count, so that a window whose closing is finished by the
    // event loop is gone too.
    settle();
    EXPECT_TRUE(frame.documentWindows().empty());
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"ERROR: Cannot open file [" + files.file("missing.c") + "]."}));
}

TEST_F(DocumentWindowTest, DroppedFilesOpenLastFirstSoTheFirstEndsUpCurrent) {
    MainFrame& frame = startLater();
    // The files are opened in the order d3, d2, d1, and an opened file becomes current. That
    // leaves d1.c shown, while d3.c, opened first, is entry 1.
    frame.dropFiles({write("d1.c", "1\n"), write("d2.c", "2\n"), write("d3.c", "3\n")});
    EXPECT_EQ(active().fileCount(), 3);
    EXPECT_EQ(title(), titleOf(1, files.file("d1.c")));
    EXPECT_EQ(active().files().entryName(1), "d3.c");
}

TEST_F(DocumentWindowTest, TabSwitchesFilesAndComesRoundAgain) {
    MainFrame& frame = startLater();
    ASSERT_TRUE(frame.openDocument(write("t1.c", "1\n"), {}, true));
    ASSERT_TRUE(frame.openDocument(write("t2.c", "2\n"), {}, true));
    // t2.c is current and is the last one, so Tab has to wrap round to t1.c. The step back then
    // wraps the other way.
    QTest::keyClick(&active(), Qt::Key_Tab);
    EXPECT_EQ(title(), titleOf(1, files.file("t1.c")));
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, so that is the key to send.
    QTest::keyClick(&active(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(title(), titleOf(1, files.file("t2.c")));
}

/// Picks `path` in the Open dialog.
ModalDriver::Action choose(const std::string& path) {
    // The path is captured by value because the action runs later, when the dialog is up and
    // choose() has long returned.
    return [path](QWidget& modal) {
        QFileDialog& dialog = testing::fileDialog(modal, kOpenDialogName);
        dialog.selectFile(QString::fromStdString(path));
        // QFileDialog makes accept() protected, while QDialog has it public. The cast gets past
        // the access check, and since the call is virtual the file dialog's own version still
        // runs.
        static_cast<QDialog&>(dialog).accept();
    };
}

TEST_F(DocumentWindowTest, TheOpenDialogRemembersTheExtensionOfTheFileNameOnly) {
    MainFrame& frame = startLater();
    const std::string cpp = write("src/main.cpp", "int main() {}\n");
    // The dot stands in the directory and the file name has none. Taking what follows the last dot
    // of the whole path would give "2/README" as the extension and spoil the filter "*.cpp".
    const std::string readme = write("v1.2/README", "read me\n");
    {
        ModalDriver driver;
        // The choice is queued before openFile(), which does not return until the dialog is
        // closed.
        driver.then(choose(cpp));
        ASSERT_TRUE(active().openFile("", {}, true));
    }
    EXPECT_EQ(profile().fileFilter(), "*.cpp");
    EXPECT_EQ(active().lastOpenDirectory(), files.file("src/"));
    {
        ModalDriver driver;
        driver.then(choose(readme));
        ASSERT_TRUE(active().openFile("", {}, true));
    }
    EXPECT_EQ(profile().fileFilter(), "*.cpp") << "a name without an extension keeps the filter";
    EXPECT_EQ(active().lastOpenDirectory(), files.file("v1.2/"));
    EXPECT_EQ(title(), titleOf(1, readme));
    (void)frame;
}

TEST_F(DocumentWindowTest, MenuStatesFollowTheDocument) {
    // A foreground run gives no time slices, so no other event comes between preprocess() and the
    // menu checks after it.
    EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
    MainFrame& frame = startLater();
    struct Expect {
        int command;
        bool enabled;
    };
    // Compares the fixture's enabled() with the wanted state, row by row. A failure names the
    // stage and the command number, and the remaining rows are still checked.
    const auto check = [&](const char* stage, std::initializer_list<Expect> rows) {
        SCOPED_TRACE(stage);
        for (const Expect& row : rows)
            EXPECT_EQ(enabled(row.command), row.enabled) << row.command;
    };
    check("empty window", {{Open, true}, {Reopen, false}, {Close, false}, {SelectAll, false},
                           {DeleteLine, false}, {FreeSymbolList, false}, {CloseAllWindows, true}});
    ASSERT_TRUE(frame.openDocument(write("s.c", "#if 0\nhidden\n#endif\nint f() {\n  return 1;\n}\n"), {}, true));
    // Save stays off because nothing was changed, and the symbol and block commands stay off until
    // a run has produced something for them to work on.
    check("text file", {{Reopen, true}, {Save, false}, {Close, true}, {SelectAll, true}, {DeleteLine, true},
                        {FreeSymbolList, false}, {FreePreprocessInfo, false}, {GoToBlockStart, false}});
    EXPECT_TRUE(checked(HighlightComments)) << "a .c file highlights its comments";
    ASSERT_TRUE(active().currentFile()->preprocess(nullptr));
    check("preprocessed", {{FreeSymbolList, true}, {FreePreprocessInfo, true}, {GoToBlockStart, true}});
    // The state is read first and compared with its opposite, so the test does not depend on the
    // default.
    const bool complete = checked(ShowComplete);
    frame.runCommand(ShowComplete);
    EXPECT_EQ(checked(ShowComplete), !complete);
    EXPECT_EQ(profile().showComplete(), !complete) << "the toggle writes the default";
    frame.runCommand(SelectAll);
    check("selected", {{Copy, true}});
}

TEST_F(DocumentWindowTest, TheTextPaneMenuLooksUpAndDivesIntoTheIncludedDefinition) {
    EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
    EXPECT_TRUE(profile().setProcessIncludedFiles(true));
    MainFrame& frame = startLater();
    write("inc.h", "/* included */\n\n#define FROM_HEADER 2\n");
    const std::string main = write("main.c", "#define LOCAL 1\n#include \"inc.h\"\nint x = LOCAL;\n");
    EXPECT_TRUE(profile().setWorkingDirectory(files.path()));
    ASSERT_TRUE(frame.openDocument(main, {}, true));
    WindowDocumentView& file = *active().currentFile();
    ASSERT_TRUE(file.preprocess(nullptr));
    file.goToLine(3, DocumentView::kCaretOnly);
    // In "int x = LOCAL;" column 10 falls inside LOCAL, whether columns count from 0 or from 1.
    file.extendSelection(3, 10); // the caret on LOCAL
    const auto texts = [&] {
        std::vector<std::string> items;
        // showContextMenu() returns only after the menu closes, so the reader is queued beforehand
        // and runs from the menu's event loop. Closing the menu there lets the call return with
        // the items filled in.
        QTimer::singleShot(0, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // The action's data holds the command number. Other entries are passed over, so the
            // menu can gain items without breaking the test.
            for (QAction* action : menu->actions())
                if (const int n = action->data().toInt(); n == SearchWord || n == LookupSymbol || n == DiveInto)
                    items.push_back(action->text().toStdString());
            menu->close();
        });
        frame.showContextMenu(QPoint(20, 20), ContextMenuKind::TextPane);
        return items;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"Search LOCAL", "Lookup LOCAL At Line 3"}));
    file.clearSelection();
    file.goToLine(2, DocumentView::kCaretOnly);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Lookup At Line 2", "Dive Into FROM_HEADER"}));
    frame.runCommand(DiveInto);
    ASSERT_EQ(active().fileCount(), 2);
    WindowDocumentView& header = *active().currentFile();
    EXPECT_EQ(header.document().file()->path(), files.file("inc.h"));
    EXPECT_EQ(header.currentLine(), 3);
    ASSERT_NE(header.document().symbols(), nullptr) << "the header is preprocessed where it was included";
    EXPECT_TRUE(header.document().symbols()->isDefined("LOCAL", 1));
}

// The frame's runs take the installed compiler: its macros, with full expressions (`?:`), or when
// it cannot answer a box and no run.
TEST_F(DocumentWindowTest, PreprocessTakesTheInstalledCompilerOrSaysWhyNot) {
    // Keeps compiler answers cached elsewhere out of the test, and the answers of this test out of
    // the user's cache.
    testing::ScopedEnvironmentVariable cache("XDG_CACHE_HOME", files.file("cache"));
    EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
    MainFrame& frame = startLater();
    const std::string compiler = write("cc", "#!/bin/sh\n"
                                             "case \"$*\" in *-dM*) echo '#define FROM_CC 2'\n"
                                             "echo '#include <...> search starts here:' >&2\n"
                                             "echo ' /' >&2\necho 'End of search list.' >&2 ;; *) exit 3 ;; esac\n");
    ::chmod(compiler.c_str(), 0755);
    ASSERT_TRUE(frame.openDocument(write("s.c", "#if FROM_CC == 2 ? 1 : 0\nseen\n#endif\n"), {}, true));
    WindowDocumentView& file = *active().currentFile();
    // The first setting carries an option after the program name, so the command must be split and
    // not taken as one file name. The second names a program that does not exist.
    for (const std::string& command : {compiler + " -O2", files.file("missing-cc")}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(profile().setInstalledCompiler(command));
        const bool works = command != files.file("missing-cc");
        EXPECT_EQ(file.preprocess(nullptr), works);
        const auto boxes = ui.takeBoxes();
        if (works) {
            ASSERT_TRUE(boxes.empty()) << boxes[0].text;
            EXPECT_FALSE(file.document().sourceFile()->visibleMap()->isHidden({2}));
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "The installed compiler cannot be used: cannot run '" + command +
                                         " -dM -E -v -': No such file or directory.\nThe file is not preprocessed.");
        }
    }
}

TEST_F(DocumentWindowTest, AltEIsEditLineAndTheCommandWinsOverTheEditMenu) {
    MainFrame& frame = startLater();
    int edits = 0;
    // The handler is replaced until the end of the test. `edits` is declared before it and so
    // outlives it, which the captured reference needs.
    testing::ScopedHandler editLine(EditLine, CommandHandler{.run = [&edits](const CommandContext&) { ++edits; }});
    ASSERT_TRUE(frame.openDocument(write("e.c", "edit me\n"), {}, true));
    frame.refreshMenus();
    // Alt+E could also open the Edit menu by its mnemonic. One counted call and no popup show that
    // the command took the key.
    QTest::keyClick(&active(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the Edit menu stays closed";
}

} // namespace
} // namespace znl
