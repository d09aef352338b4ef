// "Why Is Line %u Hidden": the text-pane entry, the dialog with the places it names opening like
// Go To Definition, and the Browse Symbol dialog's button for the current line.
#include "tests/browser/browser_fixture.h"
#include "tests/support/gui/dialog_controls.h"
#include "tests/support/gui/modal_driver.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/document_window.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace znl {
namespace {

using namespace command;
using testing::click;
using testing::itemsOf;
using testing::control;

// Checks the explanation of why a line is hidden or shown, and the places it leads to. The fixture
// writes a header and a file with one #if group, and the tests put the caret on a line and run the
// command or open the menu. Modal steps are queued on a driver before the command, since the
// dialog blocks until it closes. They compare the text and the list of places, then choose one,
// and the test reads the resulting file and line from the frame.
void doubleClickRow(QListWidget& list, int row) {
    // Ends just this helper when the row is missing, before a null item is used; the calling step
    // goes on.
    ASSERT_LT(row, list.count());
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

class WhyLineDialogTest : public testing::BrowserTest {
protected:
    // Line numbers matter: the tests name them.
    static constexpr const char* kConfig = "#ifndef CFG_H\n"    // 1
                                           "#define CFG_H\n"    // 2
                                           "#define LEVEL 2\n"  // 3
                                           "#define OLD 1\n"    // 4
                                           "#endif\n";          // 5
    static constexpr const char* kWhy = "#include \"cfg.h\"\n"  // 1
                                        "#undef OLD\n"          // 2
                                        "#if LEVEL > 2\n"       // 3
                                        "int high;\n"           // 4
                                        "#elif defined(OLD)\n"  // 5
                                        "int old;\n"            // 6
                                        "#else\n"               // 7
                                        "int low;\n"            // 8
                                        "#endif\n";             // 9

    // Runs after the base constructor, so `files` exists; both files land in the same directory,
    // where the quoted include finds the header.
    WhyLineDialogTest() : config(files.write("cfg.h", kConfig)), why(files.write("why.c", kWhy)) {}

    // The reference belongs to the window's current file, so tests that close all files call this
    // again for the next case.
    WindowDocumentView& openWhy() {
        EXPECT_TRUE(frame->openDocument(why, {}, true));
        WindowDocumentView& file = *frame->activeWindow()->currentFile();
        EXPECT_TRUE(file.preprocess(nullptr));
        return file;
    }

    /// The texts of the Why entry in the text-pane menu.
    std::vector<std::string> whyItems() {
        std::vector<std::string> items;
        // The menu blocks inside showContextMenu, so this step is left to the menu's own event
        // loop. It reads the entries and closes the menu, which lets the call return; `items` is
        // therefore filled before it goes out of scope.
        QTimer::singleShot(0, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // Entries are matched by their command number, not their text, so a menu without the
            // entry gives an empty result.
            for (QAction* action : menu->actions())
                if (action->data().toInt() == WhyLine)
                    items.push_back(action->text().toStdString());
            menu->close();
        });
        frame->showContextMenu(QPoint(20, 20), ContextMenuKind::TextPane);
        return items;
    }

    std::string config;
    std::string why;
};

TEST_F(WhyLineDialogTest, TheMenuNamesTheLineAndTheDialogShowsTheExplanationAndItsPlaces) {
    ASSERT_TRUE(frame->openDocument(why, {}, true));
    WindowDocumentView& file = *frame->activeWindow()->currentFile();
    // The file is open but not preprocessed yet, so no branch has been evaluated and the entry is
    // missing.
    EXPECT_TRUE(whyItems().empty()) << "nothing to explain before a run";
    ASSERT_TRUE(file.preprocess(nullptr));
    file.goToLine(6, DocumentView::kCaretOnly);
    EXPECT_EQ(whyItems(), (std::vector<std::string>{"Why Is Line 6 Hidden..."}));
    {
        testing::ModalDriver driver;
        driver.then([this](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), "whybox");
            EXPECT_EQ(dialog.windowTitle(), "Why Is Line 6 Hidden");
            EXPECT_EQ(control<QPlainTextEdit>(dialog, "520").toPlainText().toStdString(),
                      "Line 6 is hidden: it lies in 1 conditional group, innermost first.\n"
                      "  line 5: #elif defined(OLD)\n"
                      "      evaluated to 0: not taken\n"
                      "      OLD: not defined (undefined at " + why + ":2, defined at " + config + ":4)\n");
            // The rows follow the order of the text: the directive first, then the latest event of
            // the macro, then the earlier one. The other tests choose places by these row numbers.
            EXPECT_EQ(itemsOf(control<QListWidget>(dialog, "521")),
                      (std::vector<std::string>{"line 5: #elif defined(OLD)", "OLD: undefined at " + why + ":2",
                                                "OLD: defined at " + config + ":4"}));
            EXPECT_EQ(control<QListWidget>(dialog, "521").currentRow(), 0) << "Go To is ready for the first place";
            EXPECT_TRUE(control<QPushButton>(dialog, "522").isEnabled());
            click(dialog, "1");
        });
        frame->runCommand(WhyLine);
        settle();
    }
    // The caret is still where it was put before the dialog opened.
    EXPECT_EQ(file.currentLine(), 6) << "Close goes nowhere";
    file.goToLine(8, DocumentView::kCaretOnly);
    EXPECT_EQ(whyItems(), (std::vector<std::string>{"Why Is Line 8 Shown..."}));
}

TEST_F(WhyLineDialogTest, AFreedSymbolListStillLeavesTheBranchesToExplain) {
    WindowDocumentView& file = openWhy();
    file.goToLine(6, DocumentView::kCaretOnly);
    ui.answer(BoxAnswer::Yes); // "Free symbol list?"
    frame->runCommand(FreeSymbolList);
    settle();
    ASSERT_EQ(file.document().symbols(), nullptr);
    // The entry remains although the table is gone, because the results of the conditionals
    // outlive the symbol list.
    EXPECT_EQ(whyItems(), (std::vector<std::string>{"Why Is Line 6 Hidden..."}));
    {
        testing::ModalDriver driver;
        driver.then([](QWidget& dialog) {
            EXPECT_EQ(control<QPlainTextEdit>(dialog, "520").toPlainText().toStdString(),
                      "Line 6 is hidden: it lies in 1 conditional group, innermost first.\n"
                      "  line 5: #elif defined(OLD)\n"
                      "      evaluated to 0: not taken\n"
                      "The symbol list was freed after the run: the macros are not described.\n");
            // Without the macros there are no definition places left, just the directive itself.
            EXPECT_EQ(itemsOf(control<QListWidget>(dialog, "521")), (std::vector<std::string>{"line 5: #elif defined(OLD)"}));
            click(dialog, "1");
        });
        frame->runCommand(WhyLine);
        settle();
    }
}

TEST_F(WhyLineDialogTest, APlaceOpensItsFileAtItsLineLikeGoToDefinition) {
    struct Case {
        std::uint32_t line;
        int place;
        bool header; ///< else the document itself
        std::uint32_t expectedLine;
    };
    const Case cases[] = {
        {4, 1, true, 3},  // LEVEL defined in the header
        {6, 0, false, 5}, // the branch's own directive
        {6, 1, false, 2}, // OLD undefined before the line, in this file
        {6, 2, true, 4},  // and where it had been defined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.line << ", place " << c.place);
        WindowDocumentView& file = openWhy();
        file.goToLine(c.line, DocumentView::kCaretOnly);
        {
            testing::ModalDriver driver;
            driver.then([&c](QWidget& dialog) {
                auto& places = control<QListWidget>(dialog, "521");
                // Moves off the first row, which is selected when the dialog opens, so that Go To
                // acts on the place of this case.
                places.setCurrentRow(c.place);
                click(dialog, "522");
            });
            frame->runCommand(WhyLine);
            settle();
        }
        WindowDocumentView& shown = *frame->activeWindow()->currentFile();
        EXPECT_EQ(shown.document().file()->path(), c.header ? config : why);
        EXPECT_EQ(shown.currentLine(), c.expectedLine);
        if (c.header) {
            ASSERT_NE(shown.document().symbols(), nullptr) << "preprocessed where it was included";
            EXPECT_TRUE(shown.document().symbols()->isDefined("LEVEL", 4));
        }
        // Closes the main file and a header opened by the jump, so the next case starts again from
        // a newly opened file.
        frame->activeWindow()->closeAllFiles();
        settle();
    }
}

TEST_F(WhyLineDialogTest, ALineOfTheOpenedHeaderIsExplainedInItsContext) {
    WindowDocumentView& file = openWhy();
    file.goToLine(4, DocumentView::kCaretOnly);
    {
        testing::ModalDriver driver;
        // Row 1 is LEVEL's definition; the double-click both chooses the place and closes the
        // dialog, as the Go To button does.
        driver.then([](QWidget& dialog) { doubleClickRow(control<QListWidget>(dialog, "521"), 1); });
        frame->runCommand(WhyLine);
        settle();
    }
    // The second command explains the caret line of the current file, so the test stops here if
    // the header was not opened.
    ASSERT_EQ(frame->activeWindow()->currentFile()->document().file()->path(), config);
    {
        testing::ModalDriver driver;
        driver.then([](QWidget& dialog) {
            EXPECT_EQ(control<QPlainTextEdit>(dialog, "520").toPlainText().toStdString(),
                      "Line 3 is shown: it lies in 1 conditional group, innermost first.\n"
                      "  line 1: #ifndef CFG_H\n"
                      "      evaluated to 1: taken\n"
                      "      CFG_H: not defined\n");
            click(dialog, "1");
        });
        frame->runCommand(WhyLine);
        settle();
    }
}

TEST_F(WhyLineDialogTest, BrowseSymbolsWhyHiddenExplainsTheCurrentLineAndGoesToAChosenPlace) {
    struct Case {
        int place;
        bool header;
        std::uint32_t expectedLine;
    };
    // One place is in the header and one in the document itself, so closing both dialogs is tested
    // with and without another file being opened.
    for (const Case& c : {Case{2, true, 4} /* OLD's definition */, Case{0, false, 5} /* the #elif */}) {
        SCOPED_TRACE(c.place);
        WindowDocumentView& file = openWhy();
        file.goToLine(6, DocumentView::kCaretOnly);
        {
            testing::ModalDriver driver;
            // Two steps are queued because the dialogs nest: the button clicked in this one opens
            // the explanation while the browser is still up, and the second step acts on that.
            driver.then([](QWidget& browser) {
                      EXPECT_EQ(browser.objectName(), "browsebox");
                      auto& why = control<QPushButton>(browser, "515");
                      EXPECT_EQ(why.text(), "&Why Hidden");
                      // The At Line edit names another line: the button still explains the current one.
                      click(browser, "509");
                      QTest::keyClicks(&control<QWidget>(browser, "510"), "9");
                      click(browser, "515");
                  })
                .then([&c](QWidget& dialog) {
                    EXPECT_EQ(dialog.windowTitle(), "Why Is Line 6 Hidden");
                    doubleClickRow(control<QListWidget>(dialog, "521"), c.place);
                });
            frame->runCommand(BrowseSymbols);
            settle();
        }
        // Choosing a place has to end the browser as well as the explanation, or the user would be
        // left behind a modal dialog.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "both dialogs closed";
        WindowDocumentView& shown = *frame->activeWindow()->currentFile();
        EXPECT_EQ(shown.document().file()->path(), c.header ? config : why);
        EXPECT_EQ(shown.currentLine(), c.expectedLine);
        frame->activeWindow()->closeAllFiles();
        settle();
    }
}

} // namespace
} // namespace znl
