// The symbol box: opened by Ctrl+double-click on a known symbol, placed over the clicked row,
// going to the definition, and a run replacing its table while it is open.
#include "tests/browser/browser_fixture.h"
#include "tests/support/gui/dialog_controls.h"
#include "viewer/browser/symbol_box.h"
#include "viewer/views/view_window.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

#include <functional>

namespace znl {
namespace {

using testing::BrowserTest;
using testing::control;

// Checks where the symbol box is placed and when it goes away. Placement is tested as a plain
// calculation on sizes and a mouse position, with a row height of 16. The other tests open a real
// box by a Ctrl+double-click on the preprocessed main file and then jump from it, or take away the
// symbol table it shows. A box that loses its table has to be hidden at once, and the object
// itself is gone after pending events are handled, which the tests observe through a QPointer.
TEST(SymbolBoxPlacementTest, AboveTheRowInsideThePaneElseBelowElseAtTheTop) {
    struct Case {
        QSize box, pane;
        QPoint mouse;
        QPoint expected;
    };
    // The box is centred on the mouse and its lower edge meets the top of the row. For the first
    // case x = 200 - 100 / 2 = 150 and, with the row starting at 96, y = 96 - 50 = 46. In the last
    // case below would need 16 + 50 = 66 of 60 pixels, so y falls back to 0.
    const Case cases[] = {
        {{100, 50}, {400, 300}, {200, 100}, {150, 46}}, // above the row that holds y 96..111
        {{100, 50}, {400, 300}, {10, 5}, {0, 16}},      // first row: below it; kept inside on the left
        {{100, 50}, {400, 300}, {390, 200}, {300, 142}}, // kept inside on the right
        {{500, 50}, {400, 300}, {200, 100}, {0, 46}},    // wider than the pane
        {{100, 50}, {400, 60}, {200, 10}, {150, 0}},     // no room above nor below
    };
    for (const Case& c : cases)
        EXPECT_EQ(SymbolBox::placement(c.box, c.pane, c.mouse, 16), c.expected) << c.mouse.x() << "," << c.mouse.y();
}

class SymbolBoxTest : public BrowserTest {
protected:
    /// Ctrl+double-clicks text line `line` at `column` of the main file; the box it opened, or null.
    SymbolBox* ctrlDoubleClick(int line, int column) {
        ViewWindow& view = *frame->activeWindow()->viewWindow();
        QPoint at(-1, -1);
        // Asks the view pixel by pixel which line it shows, so the test needs no knowledge of
        // fonts or margins. Setting y ends the loop, and the 2 added pixels move the point off the
        // row's edge.
        for (int y = 0; y < 2000 && at.y() < 0; ++y)
            if (view.lineAt(y) == line)
                at.setY(y + 2);
        for (int x = 0; x < 4000 && at.x() < 0; ++x)
            if (view.columnAt(x) == column)
                at.setX(x + 2);
        // A coordinate left at -1 means the line or column was not found within the scanned
        // pixels.
        EXPECT_GE(at.x(), 0);
        EXPECT_GE(at.y(), 0);
        view.textDoubleClick(Qt::ControlModifier, at);
        // The search also finds a hidden box that is not deleted yet, so a test has to settle
        // before it opens another one.
        return view.findChild<SymbolBox*>(QStringLiteral("symbolbox"));
    }
    static std::string textOf(QWidget& box, const char* number) {
        return control<QLabel>(box, number).text().toStdString();
    }

    WindowDocumentView& file = openMain();
};

TEST_F(SymbolBoxTest, ShowsTheSymbolInForceAtTheClickedLineAndGoesToItsDefinition) {
    // A QPointer turns null when the box is deleted, which lets the test check for a closed box
    // without touching a dead object.
    QPointer<SymbolBox> box = ctrlDoubleClick(7, 10); // FROM_HEADER
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(textOf(*box, "503"), "[2]  FROM_HEADER");
    EXPECT_EQ(textOf(*box, "501"), "3");
    EXPECT_EQ(control<QListWidget>(*box, "508").count(), 2);
    box->goTo(PositionKind::Definition);
    settle();
    EXPECT_FALSE(box) << "a jump closes the box";
    WindowDocumentView& opened = *frame->activeWindow()->currentFile();
    EXPECT_EQ(opened.document().file()->path(), header);
    EXPECT_EQ(opened.currentLine(), 3);
}

/// Paints the box and the view in every time slice of a background run.
class PaintingUi : public testing::ScriptedUi {
public:
    void yield() override {
        // The base call comes first and keeps its own handling of the slice; the test reads
        // `yields` afterwards to see that slices took place.
        ScriptedUi::yield();
        QApplication::processEvents();
        // Grabbing a window paints it and its children immediately, so a box still open during the
        // run would have to draw from its table here.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                widget->grab();
    }
};

TEST_F(SymbolBoxTest, WhatTakesTheTableAwayClosesTheBoxAtOnce) {
    struct Case {
        const char* name;
        std::function<bool(WindowDocumentView&)> action;
    } cases[] = {
        {"a run of its view", [](WindowDocumentView& f) { return f.preprocess(nullptr); }},
        {"a background run painting the box in its slices",
         [](WindowDocumentView& f) {
             EXPECT_TRUE(profile().setProcessBackgroundInitially(true));
             PaintingUi painting;
             // The result counts as success only if the run yielded at least once; otherwise
             // nothing would have been painted midway.
             const bool done = f.preprocess(nullptr);
             // Put back so that the following cases run in the foreground again.
             EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
             return done && painting.yields > 0;
         }},
        {"a run of another view of the document",
         [](WindowDocumentView& f) {
             // A second view on the same document, owned here and not added to the window, which
             // is why the file count at the end is still 1.
             Owned<WindowDocumentView> other = WindowDocumentView::copyOf(f);
             return other && other->preprocess(nullptr);
         }},
        {"an inserted line", [](WindowDocumentView& f) { return f.insertLine(false, 7, "int z;"); }},
        {"a reload", [](WindowDocumentView& f) { return f.reload(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The action of the previous case may have taken the table away, so a new run provides one
        // before the click.
        ASSERT_TRUE(file.preprocess(nullptr));
        QPointer<SymbolBox> box = ctrlDoubleClick(7, 24); // TWICE
        ASSERT_TRUE(box);
        EXPECT_EQ(textOf(*box, "503"), "[5]  TWICE");
        ASSERT_TRUE(c.action(file));
        // Checked before settle(), because hiding must not wait for the event loop; deleting the
        // object may.
        EXPECT_TRUE(!box || box->isHidden()) << "closed before any event is handled";
        settle();
        EXPECT_FALSE(box);
        frame->activeWindow()->grab();
    }
    EXPECT_EQ(frame->activeWindow()->fileCount(), 1);
}

TEST_F(SymbolBoxTest, ABoxOnTheNewTableAfterARunGoesToItsDefinition) {
    QPointer<SymbolBox> box = ctrlDoubleClick(7, 24);
    ASSERT_TRUE(box);
    ASSERT_TRUE(file.preprocess(nullptr));
    settle();
    ASSERT_FALSE(box);
    file.goToLine(1, DocumentView::kCaretOnly);
    box = ctrlDoubleClick(7, 24);
    ASSERT_TRUE(box);
    box->goTo(PositionKind::Definition);
    settle();
    EXPECT_EQ(file.currentLine(), 5);
}

TEST_F(SymbolBoxTest, FreeingTheSymbolListClosesTheBox) {
    QPointer<SymbolBox> box = ctrlDoubleClick(7, 24);
    ASSERT_TRUE(box);
    // Answers the question that freeing the symbol list puts to the user.
    ui.answerYes();
    file.freeSymbolList();
    // The box is hidden and reports itself invalid while the object still exists; it is deleted
    // once events are handled.
    EXPECT_TRUE(box->isHidden());
    EXPECT_FALSE(box->stillValid());
    settle();
    EXPECT_FALSE(box);
}

} // namespace
} // namespace znl
