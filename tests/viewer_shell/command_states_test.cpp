// Every command of the menu bar in the frame the program's own start-up builds: its item's grayed
// and checked state in each situation a user meets, and the main commands triggered as a user
// triggers them (their key, menu item, tool bar button or context menu item) with their effect.
#include "tests/support/gui/dialog_controls.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/viewer_shell/frame_fixture.h"
#include "preprocess/source_file.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/commands.h"
#include "viewer/views/line_editor.h"
#include "viewer/views/text_window.h"
#include "viewer/views/view_window.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <set>

namespace znl {
namespace {

using namespace command;
using testing::FrameTest;
using testing::ModalDriver;
using testing::TempDir;

// Drives the main frame through six situations and compares the enabled and checked state of the
// menu commands with the table kRows, then fires commands through their keys, menu items, tool bar
// buttons and context menus. enter() builds a frame in a given state; a run under way needs
// whileRunning() instead, which calls its callback from inside the run. The route test swaps a
// command's handler for a counter, while MainCommandsTest lets the real handlers work and checks
// documents, dialogs and the printed PDF. State indexes the strings of kRows and the names in
// kStateNames, so the order has to agree in all three.
enum State { NoWindow, TextFile, Preprocessed, Complete, Editing, Running, kStates };
const char* const kStateNames[] = {"no window", "a text file", "a preprocessed C file", "shown complete",
                                   "a line being edited", "a run under way"};

// Line numbers matter: the rows below name them.
constexpr const char* kSource = "#define FEATURE 1\n"   // 1
                                "#if FEATURE\n"         // 2
                                "int shown;\n"          // 3
                                "#else\n"               // 4
                                "int hidden_one;\n"     // 5
                                "int hidden_two;\n"     // 6
                                "#endif\n"              // 7
                                "int f(void) {\n"       // 8
                                "\treturn 0;\n"         // 9
                                "}\n";                  // 10

// Each test starts its frame through enter() or whileRunning(), which set the profile first; both
// sample documents exist before any frame does.
class CommandStatesTest : public FrameTest {
protected:
    CommandStatesTest() {
        EXPECT_TRUE(profile().writeVersion());
        EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
        source = files.write("fixture.c", kSource);
        text = files.write("notes.txt", "first\n\tsecond\nthird\n");
    }

    /// Starts the program and brings it into `state`.
    void enter(State state) {
        EXPECT_TRUE(profile().setPreprocessOnOpen(false)); // the states run the pass when they say so
        EXPECT_TRUE(profile().setShowComplete(false)); // excluded lines are left out until Show Complete
        EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
        startFrame();
        if (state == NoWindow) {
            // The start-up opens a window by itself, so the state without one is reached by
            // closing it.
            frame->activeWindow()->close();
            settle();
            return;
        }
        ASSERT_TRUE(frame->openDocument(state == TextFile ? text : source, {}, true));
        settle();
        if (state == TextFile)
            return;
        ASSERT_TRUE(file().preprocess(nullptr));
        settle();
        // ShowComplete toggles, and it was set to off above, so one run turns it on.
        if (state == Complete)
            frame->runCommand(ShowComplete);
        if (state == Editing) {
            file().goToLine(3, DocumentView::kCaretOnly);
            frame->runCommand(EditLine);
            settle();
            // The typed x makes it a pending change; Editing is the one state whose Save item is
            // expected to be enabled.
            QTest::keyClicks(QApplication::focusWidget(), "x");
        }
        settle();
    }
    // Needs an active window with a current file, so it must not be called in the NoWindow state.
    WindowDocumentView& file() { return *frame->activeWindow()->currentFile(); }
    QAction& action(int number) { return *frame->action(number); }
    /// The states of every item as the user sees them: a popup of the menu bar opening.
    void openAMenu() {
        QMenu* popup = frame->menuBar()->actions().front()->menu();
        popup->popup(frame->mapToGlobal(QPoint(10, 10)));
        settle();
        popup->close();
    }

    /// Runs `during` while a background run of the C file is under way, then cancels it.
    void whileRunning(const std::function<void()>& during) {
        enter(Preprocessed);
        // Set after enter(), which switches background runs off and would undo it.
        EXPECT_TRUE(profile().setProcessBackgroundInitially(true));
        bool seen = false;
        ui.onYield = [&] {
            if (seen)
                return;
            // Set before during() is called, since the callback may let events through and the run
            // may yield again inside it; the steps are to happen once.
            seen = true;
            frame->refreshMenus();
            during();
            // Ends the run, so that the runCommand(Preprocess) call below can return and no run is
            // left for the next state.
            frame->runCommand(CancelPreprocess);
        };
        ModalDriver driver;
        // Queued first, because runCommand(Preprocess) does not return while its dialog is open.
        driver.press(Qt::Key_Return); // the Preprocess dialog
        frame->runCommand(Preprocess);
        // The callback refers to locals of this method by reference and must be gone before they
        // are.
        ui.onYield = nullptr;
        EXPECT_TRUE(seen) << "the run never yielded";
        settle();
    }

    // ---- Triggering a command as a user does ----

    void activate() {
        frame->activateWindow();
        // Qt delivers a shortcut only in the active window, so the frame is made active before
        // keys are typed.
        QApplication::setActiveWindow(frame.get());
        settle();
    }
    /// Types `number`'s key sequence where the keyboard focus is.
    void typeKeyOf(int number) {
        activate();
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : frame.get();
        QTest::keySequence(at, action(number).shortcut());
        settle();
    }
    /// Opens the menu bar's popup that holds `number` and clicks its item.
    void clickMenuItem(int number) {
        QMenu* popup = nullptr;
        for (QAction* title : frame->menuBar()->actions())
            if (title->menu() && title->menu()->actions().contains(&action(number)))
                popup = title->menu();
        ASSERT_NE(popup, nullptr);
        popup->popup(frame->mapToGlobal(QPoint(10, 30)));
        settle();
        const QRect item = popup->actionGeometry(&action(number));
        QTest::mouseClick(popup, Qt::LeftButton, {}, item.center());
        // A click on a grayed item triggers nothing and may leave the popup open, so it is closed
        // in either case.
        popup->close();
        settle();
    }
    void clickToolButton(const char* number) {
        auto* button = frame->findChild<QAbstractButton*>(QString::fromLatin1(number));
        ASSERT_NE(button, nullptr) << number;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    /// Runs `open`, which opens a context menu, and clicks the item whose text starts with `text`
    /// (or whose command is `number`). False when the menu has no such item.
    bool clickContextItem(const std::function<void()>& open, int number, const QString& text = {}) {
        bool found = false;
        // The click has to be scheduled before the menu opens, because open() may not return until
        // the menu closes. The timer fires from an event loop running inside open() or settle(),
        // and it uses found and text by reference, so it has to fire before the method returns.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* item : menu->actions())
                if (!item->isSeparator() && (text.isEmpty() ? item->data().toInt() == number : item->text().startsWith(text))) {
                    // A grayed item counts as found too; whether its command ran is for the caller
                    // to check.
                    found = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                    break;
                }
            // Still open when no item matched or the one clicked was grayed; left so, a blocking
            // open() would not return.
            if (menu->isVisible())
                menu->close();
        });
        open();
        settle();
        return found;
    }
    void openContextMenu(ContextMenuKind kind) { frame->showContextMenu(frame->mapToGlobal(QPoint(40, 80)), kind); }
    /// The point of text line `line` in the active view's text pane (the line shown at the top
    /// is line 1 here: the fixtures are short).
    QPoint pointOfLine(int line) {
        ViewWindow& view = *frame->activeWindow()->viewWindow();
        QWidget& pane = *view.textWindow().viewport();
        // Walks down the pane pixel by pixel to the first y that lies in the line, then adds 2 to
        // stay off its upper edge.
        for (int y = 0; y < pane.height(); ++y)
            if (view.lineAt(y) == line)
                return {30, y + 2};
        ADD_FAILURE() << "line " << line << " is not shown";
        return {};
    }
    void rightClickLine(int line) {
        ViewWindow& view = *frame->activeWindow()->viewWindow();
        QTest::mouseClick(view.textWindow().viewport(), Qt::RightButton, {}, pointOfLine(line));
    }

    TempDir files;
    std::string source;
    std::string text;
};

/// Counts the runs of a command in the place of its handler.
class CountedCommand {
public:
    // The handler captures this, so the counter has to stay at one address while the handler is
    // installed.
    explicit CountedCommand(int number)
        : handler_(number, CommandHandler{.run = [this](const CommandContext&) { ++runs; }}) {}
    int runs = 0;

private:
    testing::ScopedHandler handler_;
};

/// The context menus that offer `number` (the text pane's holds the general one's items too).
std::vector<ContextMenuKind> contextMenusOf(int number) {
    using Kind = ContextMenuKind;
    // For the text pane the general items are not repeated here: Open gives General and FileList,
    // although the text pane's menu holds it as well.
    const std::map<ContextMenuKind, std::vector<int>> items = {
        {Kind::General, {Open, OpenInitFile, command::FileListBar, LineNumberings, BlockNestings, command::ToolBar,
                         command::SearchBar, TileHorizontal, TileVertical}},
        {Kind::TextPane, {GoToCurrentLine, GoToBlockStart, GoToBlockEnd, About, GoTo, Search, BrowseSymbols}},
        {Kind::FileList, {Open, Files, NewWindow, TileHorizontal, TileVertical}},
        {Kind::FileEntry, {Reopen, Save, SaveAs, Close, Preprocess, Convert, Print, Duplicate}},
        {Kind::ToolBar, {SetDirectory, PreprocessSettings, TabsSettings, TextFont, TextColors, CancelPreprocess}},
        {Kind::SearchBar, {GoToLine1, GoToCurrentLine, GoToLineN, SearchFromTop, SearchForward, SearchBackward}},
    };
    std::vector<ContextMenuKind> kinds;
    for (const auto& [kind, numbers] : items)
        if (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
            kinds.push_back(kind);
    return kinds;
}

// Null means that the route test tries no button; Show Complete, for one, has button 204, which is
// pressed in another test.
const char* toolButtonOf(int number) {
    switch (number) {
    case Convert: return "200";
    case Preprocess: return "250";
    case PreprocessSettings: return "251";
    case BrowseSymbols: return "252";
    default: return nullptr;
    }
}

// Enabled ('E') or grayed ('.') in each state, in the order of `State`; toggles also show their
// check mark ('x') or none ('.') in a second column.
struct Row {
    int command;
    // One character for each State, read as enabled[state]: Reopen with .EEEE. is grayed without a
    // window, enabled in the next four states and grayed again during a run.
    const char* enabled;
    // Null for a command that is no toggle, which must then show no check mark in any state.
    // HighlightComments with ..xxxx is unchecked without a window and for the text file.
    const char* checked = nullptr;
};

// Written from the grayed rules of the menu states: loaded, busy, lines, modified, a run, the
// symbol list, the window count.
const Row kRows[] = {
    {Open, "EEEEEE"},
    {Reopen, ".EEEE."},
    {Save, "....E."},
    {SaveAs, ".EEEEE"},
    {SaveCopy, ".EEEEE"},
    {Close, ".EEEE."},
    {CloseAll, ".EEEEE"},
    {OpenInitFile, "EEEEEE"},
    {Options, "EEEEEE"},
    {Print, ".EEEEE"},
    {PrinterSetup, "EEEEEE"},
    {PageSetup, "EEEEEE"},
    {Exit, "EEEEEE"},
    {Copy, "......"},
    {Duplicate, "......"},
    {SelectAll, ".EEEEE"},
    {EditLine, ".EEEE."},
    {InsertLine, ".EEEE."},
    {AddLine, ".EEEE."},
    {DeleteLine, ".EEEE."},
    {JoinLines, ".EEEE."},
    {Search, ".EEEEE"},
    {SearchFromTop, ".EEEEE"},
    {SearchForward, ".EEEEE"},
    {SearchBackward, ".EEEEE"},
    {GoTo, ".EEEEE"},
    {Grep, "EEEEEE"},
    {Replace, ".EEEEE"},
    {GoToLine1, ".EEEEE"},
    {GoToLineN, ".EEEEE"},
    {GoToBlockStart, "..EEEE"},
    {GoToBlockEnd, "..EEEE"},
    {GoToCurrentLine, ".EEEEE"},
    {Convert, ".EEEE."},
    {TabsSettings, "EEEEEE"},
    {Preprocess, ".EEEE."},
    {CancelPreprocess, ".....E"},
    {BringProcessToForeground, ".....E"},
    {BrowseSymbols, "..EEEE"},
    {PreprocessSettings, "EEEEEE"},
    {FreeSymbolList, "..EEEE"},
    {FreePreprocessInfo, "..EEEE"},
    {SetDirectory, "EEEEEE"},
    {Files, "......"},
    {command::FileListBar, "EEEEEE", "xxxxxx"},
    {command::ToolBar, "EEEEEE", "xxxxxx"},
    {SearchBar, "EEEEEE", "xxxxxx"},
    {LineNumberings, "EEEEEE", "xxxxxx"},
    {BlockNestings, "EEEEEE", "xxxxxx"},
    {HighlightComments, ".EEEEE", "..xxxx"},
    {ShowTabs, "EEEEEE", "xxxxxx"},
    {ShowComplete, "EEEEEE", "...x.."},
    {TextFont, ".EEEEE"},
    {TextColors, ".EEEEE"},
    {NewWindow, "EEEEEE"},
    {Cascade, "......"},
    {TileHorizontal, "......"},
    {TileVertical, "......"},
    {ArrangeIcons, "......"},
    {CloseAllWindows, ".EEEEE"},
    {Contents, "EEEEEE"},
    {Overview, "EEEEEE"},
    {RegularExpressionHelp, "EEEEEE"},
    {About, "EEEEEE"},
};

TEST_F(CommandStatesTest, EveryItemIsGrayedAndCheckedAsTheRulesSayInEveryState) {
    // Keeps the table complete: a menu item added without a row fails here. An entry of 0 needs
    // none.
    std::set<int> listed;
    for (const Row& row : kRows)
        listed.insert(row.command);
    for (const MenuPopup& popup : mainMenu())
        for (int number : popup.items)
            EXPECT_TRUE(number == 0 || listed.count(number)) << "no row for command " << number;

    for (int state = 0; state < kStates; ++state) {
        SCOPED_TRACE(kStateNames[state]);
        // Kept as a lambda because the running state needs it called from inside the run, the
        // other states after enter().
        const auto check = [this, state] {
            for (const Row& row : kRows) {
                SCOPED_TRACE(findCommand(row.command)->menuText);
                EXPECT_EQ(action(row.command).isEnabled(), row.enabled[state] == 'E');
                if (row.checked)
                    EXPECT_EQ(action(row.command).isChecked(), row.checked[state] == 'x');
                else
                    EXPECT_FALSE(action(row.command).isChecked());
            }
        };
        if (state == Running) {
            whileRunning(check);
        } else {
            enter(static_cast<State>(state));
            if (state == Editing) {
                // Makes sure the line editor really opened; otherwise the Editing column would be
                // checked against the wrong state.
                ASSERT_TRUE(LineEditor::of(*frame->activeWindow()->viewWindow()).isOpen());
            }
            openAMenu();
            check();
        }
        frame.reset();
    }
}

TEST_F(CommandStatesTest, EveryRouteOfAnEnabledItemRunsItsCommandAndNoRouteOfAGrayedOneDoes) {
    // Stops before Running, so the last column of the table is read by the test above alone.
    for (int state = 0; state < Running; ++state) {
        SCOPED_TRACE(kStateNames[state]);
        enter(static_cast<State>(state));
        for (const Row& row : kRows) {
            const int number = row.command;
            if (number == Exit || number == EditLine) // Alt+E has its own test; Exit ends the frame
                continue;
            SCOPED_TRACE(findCommand(number)->menuText);
            const bool enabled = row.enabled[state] == 'E';
            // Takes the handler's place for one pass of the loop, so commands such as Close leave
            // the state as it was for the rows after it.
            CountedCommand command(number);
            // Counts on over the routes, since runs is not reset: each route adds 1 when the item
            // is enabled and 0 when it is grayed. Preprocess with a text file open reaches 1 by
            // key, 2 by menu item, 3 by button and 4 by the file entry's menu; without a window it
            // stays 0.
            int expected = 0;
            if (!action(number).shortcut().isEmpty()) {
                SCOPED_TRACE("its key");
                typeKeyOf(number);
                EXPECT_EQ(command.runs, expected += enabled);
            }
            {
                SCOPED_TRACE("its menu item");
                clickMenuItem(number);
                EXPECT_EQ(command.runs, expected += enabled);
            }
            if (const char* button = toolButtonOf(number)) {
                SCOPED_TRACE("its tool bar button");
                clickToolButton(button);
                EXPECT_EQ(command.runs, expected += enabled);
            }
            for (ContextMenuKind kind : contextMenusOf(number)) {
                // These two menus are about a file, and NoWindow has none, so the route is skipped
                // there.
                const bool needsFile = kind == ContextMenuKind::TextPane || kind == ContextMenuKind::FileEntry;
                if (needsFile && state == NoWindow)
                    continue;
                SCOPED_TRACE("its item in context menu " + std::to_string(static_cast<int>(kind)));
                // The item has to be in the menu even when it is grayed; only the count below
                // tells the two apart.
                EXPECT_TRUE(clickContextItem([&] { openContextMenu(kind); }, number));
                EXPECT_EQ(command.runs, expected += enabled);
            }
        }
        frame.reset();
    }
}

TEST_F(CommandStatesTest, TheKeysPeoplesFingersKnowWorkBesideTheClassicOnes) {
    enter(Preprocessed);
    activate();
    const auto type = [this](const char* keys) {
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : frame.get();
        QTest::keySequence(at, QKeySequence(QString::fromLatin1(keys)));
        settle();
    };
    type("Ctrl+End");
    EXPECT_EQ(file().currentLine(), file().document().file()->lineCount());
    type("Ctrl+Home");
    EXPECT_EQ(file().currentLine(), 1u);
    frame->runCommand(SelectAll);
    settle();
    // Emptied, so that the text found afterwards can only come from the key.
    QApplication::clipboard()->clear();
    type("Ctrl+C");
    EXPECT_TRUE(QApplication::clipboard()->text().contains("int shown;")) << "Ctrl+C copies while no run works";
    type("Ctrl+F");
    auto* field = frame->findChild<QLineEdit*>(QStringLiteral("402"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus()) << "Ctrl+F is Search";
    QTest::keyClick(field, Qt::Key_Escape);
    settle();
    type("Ctrl+W");
    EXPECT_EQ(frame->activeWindow()->fileCount(), 0) << "Ctrl+W closes the file";
    bool closed = false;
    // Connected before the key is sent, as the signal may come while type() is still at work.
    QObject::connect(frame.get(), &MainFrame::closeAgreed, [&closed] { closed = true; });
    type("Ctrl+Q");
    EXPECT_TRUE(closed) << "Ctrl+Q is Exit";
}

TEST_F(CommandStatesTest, CtrlCAndEscapeCancelARunThatWorksInTheBackground) {
    for (Qt::Key key : {Qt::Key_C, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_C ? "Ctrl+C" : "Escape");
        whileRunning([&] {
            QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : frame.get();
            QTest::keyClick(at, key, key == Qt::Key_C ? Qt::ControlModifier : Qt::NoModifier);
        });
        // One box is expected, although whileRunning() runs the cancel command after the key as
        // well.
        EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"ERROR: User abort."})) << "the run stopped at once";
        ui.boxes.clear();
        frame.reset();
    }
}

TEST_F(CommandStatesTest, ATerminationSignalDuringARunCancelsItAndClosesWithoutABox) {
    // Outlives the run, as the frame may agree to close only after whileRunning() has returned.
    bool closed = false;
    whileRunning([&] {
        QObject::connect(frame.get(), &MainFrame::closeAgreed, [&closed] { closed = true; });
        frame->closeWhenRunEnded(); // what SIGTERM does
    });
    // Gives the close up to 20 waits of 20 ms each, about 400 ms, and stops at the first pass that
    // finds it done.
    for (int i = 0; i < 20 && !closed; ++i) {
        QTest::qWait(20);
        settle();
    }
    EXPECT_TRUE(closed) << "the frame closed once the run had stopped";
    // The text after the check is evaluated only on failure, when the list has a first entry.
    EXPECT_TRUE(ui.boxes.empty()) << "nobody may be there to answer: " << ui.shownTexts().front();
}

TEST_F(CommandStatesTest, TheGuidesKeyboardEntryListsEveryKey) {
    // Reads the guide beside the running test program through /proc/self/exe, so the working
    // directory does not matter; that path exists on Linux.
    const std::string guide = TempDir::read(std::filesystem::read_symlink("/proc/self/exe").parent_path().string() +
                                            "/help/index.html");
    const std::size_t entry = guide.find("<h2 id=\"keyboard\">");
    ASSERT_NE(entry, std::string::npos);
    // Searches for the next heading from entry + 4, past the start of this one. If none follows,
    // find() gives npos and the length is so large that substr() stops at the end of the text.
    const std::string keyboard = guide.substr(entry, guide.find("<h2", entry + 4) - entry);
    for (const CommandInfo& info : commandTable()) {
        QStringList keys;
        if (info.shortcut)
            keys.push_back(QString::fromLatin1(info.shortcut));
        if (info.moreShortcuts)
            keys += QString::fromLatin1(info.moreShortcuts).split(QStringLiteral("; "));
        for (const QString& key : keys)
            EXPECT_NE(keyboard.find("<kbd>" + key.toStdString() + "</kbd>"), std::string::npos) << qPrintable(key);
    }
}

// Runs the real handlers, with notes.txt already open when a test begins.
class MainCommandsTest : public CommandStatesTest {
protected:
    MainCommandsTest() {
        enter(TextFile);
    }
    std::uint16_t shownLines() { return file().document().file()->lineCount(); }
    // The line must be one the document shows, since the result is built straight from its text.
    std::string lineText(std::uint16_t line) { return file().document().file()->lineText(line); }
    /// The texts of every list and text box of `dialog`, one item a line.
    static std::string textsOf(QWidget& dialog) {
        // Ends each item with a line break, so a search for FEATURE plus the break finds only an
        // item that ends in that name.
        std::string texts;
        for (QListWidget* list : dialog.findChildren<QListWidget*>())
            for (int row = 0; row < list->count(); ++row)
                texts += list->item(row)->text().toStdString() + "\n";
        for (QPlainTextEdit* box : dialog.findChildren<QPlainTextEdit*>())
            texts += box->toPlainText().toStdString() + "\n";
        return texts;
    }
};

TEST_F(MainCommandsTest, PreprocessShowCompleteAndTheBrowserAsAUserReachesThem) {
    ASSERT_TRUE(frame->openDocument(source, {}, true));
    settle();
    ASSERT_EQ(shownLines(), 10);
    {
        ModalDriver driver;
        driver.press(Qt::Key_Return); // the Preprocess dialog's OK
        typeKeyOf(Preprocess);
    }
    ASSERT_NE(file().document().symbols(), nullptr) << "Ctrl+P preprocessed the file";
    EXPECT_EQ(shownLines(), 5) << "the excluded lines and the group's directives are left out";
    EXPECT_EQ(lineText(2), "int shown;");

    clickMenuItem(ShowComplete);
    EXPECT_EQ(shownLines(), 10);
    // With everything shown again, the numbers are those of the source, and the excluded lines are
    // marked instead of missing.
    EXPECT_TRUE(file().document().isLineHidden(5));
    EXPECT_TRUE(file().document().isLineHidden(6));
    EXPECT_FALSE(file().document().isLineHidden(3));
    QTest::mouseClick(frame->findChild<QAbstractButton*>("204"), Qt::LeftButton); // the tool bar's Show Complete
    settle();
    EXPECT_EQ(shownLines(), 5);
    clickMenuItem(ShowComplete);

    std::string listed;
    {
        ModalDriver driver;
        driver.then([&listed](QWidget& browser) {
            listed = textsOf(browser);
            QTest::keyClick(&browser, Qt::Key_Escape);
        });
        clickToolButton("252");
    }
    EXPECT_NE(listed.find("FEATURE\n"), std::string::npos) << listed;

    std::string why;
    {
        ModalDriver driver;
        driver.then([&why](QWidget& dialog) {
            why = dialog.windowTitle().toStdString() + "\n" + textsOf(dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        file().goToLine(1, DocumentView::kCaretOnly);
        // With a text given, the item is matched by the start of its text, and the number WhyLine
        // is not compared.
        EXPECT_TRUE(clickContextItem([this] { rightClickLine(5); }, WhyLine, QStringLiteral("Why Is Line 5 Hidden...")))
            << "the menu names the line clicked, not the caret's";
    }
    EXPECT_EQ(file().currentLine(), 5) << "the right button moved the caret to its line";
    EXPECT_NE(why.find("Why Is Line 5 Hidden"), std::string::npos) << why;
    EXPECT_NE(why.find("FEATURE"), std::string::npos) << "the deciding macro is named:\n" << why;
}

TEST_F(MainCommandsTest, ConvertFromTheFileEntrysMenuAndPrintFromTheFileMenu) {
    ASSERT_EQ(lineText(2), "\tsecond");
    {
        ModalDriver driver;
        driver.press(Qt::Key_Return); // the Convert Tabs dialog's OK
        auto* entry = frame->activeWindow()->findChild<QAbstractButton*>("701");
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(clickContextItem([entry] { QTest::mouseClick(entry, Qt::RightButton); }, Convert));
    }
    EXPECT_EQ(lineText(2).find('\t'), std::string::npos) << lineText(2);
    EXPECT_NE(lineText(2).find("second"), std::string::npos);

    // The PDF is offered in the user's documents, never beside the file.
    const std::string documents = files.file("Documents");
    ::mkdir(documents.c_str(), 0700);
    // The XDG file that names the user's documents directory; pointing it into the test's own
    // files makes the expected path of the PDF known.
    config.write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + documents + "\"\n");
    QString pdf;
    {
        ModalDriver driver;
        driver.then([&pdf](QWidget& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            ASSERT_NE(print, nullptr) << qPrintable(dialog.objectName());
            pdf = print->printer()->outputFileName();
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        clickMenuItem(Print);
    }
    EXPECT_EQ(pdf.toStdString(), documents + "/notes.txt.pdf");
    EXPECT_TRUE(ui.boxes.empty()) << "no question about the font: " << ui.shownTexts().front();
    EXPECT_TRUE(profile().loadFont()) << "the view stored the fixed font it measured";
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << qPrintable(pdf);
    // A PDF starts with these five characters, so the print really reached the file.
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

} // namespace
} // namespace znl
