// A view window's geometry, ensure-visible, keys and mouse, on files of the largest size the
// text layer accepts, and the view refresh notification after a font change.
#include "tests/views/view_window_fixture.h"

#include "tests/support/gui/modal_driver.h"
#include "viewer/shell/frame_services.h"

#include <QFontDialog>
#include <QScrollBar>
#include <QTest>

namespace znl {
namespace {

using testing::shows;
using testing::ViewWindowTest;

// Drives a real view window with scroll calls, synthetic keys and mouse events, and checks the
// caret line, the selection, the scroll position and the painted pixels that follow. The text
// built here, lines that each end in a newline, fills the file of BigFileTest, while MouseTest
// opens seven lines and preprocesses them so that there are blocks to click on. The other tests
// open small files of their own, and RecordingFrame stands in as the main frame to catch menu
// requests. Within a test the steps build on each other, since caret, selection and scroll
// position carry over.
std::string numberedLines(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n)
        text += "line " + std::to_string(n) + "\n";
    return text;
}

// Opens one file of 300,000 lines and notes how many whole rows the pane shows. That number
// depends on the font and the pane's height, so the tests express their expected positions through
// `rows` instead of fixed numbers.
class BigFileTest : public ViewWindowTest {
protected:
    /// Past what 16-bit line numbers counted, with a last line of 4,000 characters.
    static constexpr int kLines = 300000;
    void SetUp() override {
        // 299,999 numbered lines and a last one of 3,980 + 20 = 4,000 characters. Being static,
        // the text is built once and shared by the tests of this class that run in the same
        // process.
        static const std::string text = numberedLines(kLines - 1) + std::string(3980, 'w') + std::string(20, 'W') + "\n";
        ASSERT_TRUE(profile().setTabSize(20));
        file = show(text.c_str(), "big.c");
        // Has to follow show(), which gives the pane its size and its file.
        rows = pane().pageLines();
        ASSERT_GT(rows, 5);
    }
    void press(Qt::Key key) { QTest::keyClick(&pane(), key); }

    WindowDocumentView* file = nullptr;
    int rows = 0;
};

TEST_F(BigFileTest, EnsureLineVisibleScrollsAsLittleAsNeededOrCentres) {
    // The range lets the last line go up to the last row but one; as little as needed puts it in
    // the last whole row.
    const int lastFirst = kLines - rows + 2, lastInLastRow = kLines - rows + 1;
    const struct Case {
        const char* name;
        int start; // first shown line before
        int line;
        bool centre;
        int first; // first shown line after; 0: the line lands in the middle
    } cases[] = {
        {"in view", 1, 5, false, 1},
        {"last whole row", 1, rows, false, 1},
        {"one below", 1, rows + 1, false, 2},
        {"far below", 1, 1000, false, 1000 - rows + 1},
        {"far below, centred", 1, 1000, true, 0},
        {"above", 5000, 10, false, 10},
        {"above, centred", 5000, 1000, true, 0},
        {"near the top, centred", 5000, 3, true, 1},
        {"beyond the end", 1, kLines + 5000, false, lastFirst},
        {"the last line", 1, kLines, false, lastInLastRow},
        {"the last line, centred", 1, kLines, true, lastFirst},
    };
    ViewWindowBase& base = view();
    for (const Case& c : cases) {
        base.scrollTo(1, c.start);
        // Makes sure the start position was really reached, so that what is checked next is the
        // work of ensureLineVisible alone.
        ASSERT_EQ(view().firstVisibleLine(), c.start) << c.name;
        base.ensureLineVisible(c.line, c.centre);
        if (c.first) {
            EXPECT_EQ(view().firstVisibleLine(), c.first) << c.name;
        } else {
            EXPECT_LE(std::abs(c.line - (static_cast<int>(view().firstVisibleLine()) + rows / 2)), 1) << c.name;
        }
    }
    EXPECT_EQ(pane().lineRange(), kLines - rows + 1);
    // The last case left the first line at kLines - rows + 2, so the view reaches past the end:
    // with true the answer stops at the last line, with false it goes on counting rows, here to
    // kLines + 3.
    EXPECT_EQ(view().lastVisibleLine(true), kLines);
    EXPECT_EQ(view().lastVisibleLine(false), view().firstVisibleLine() + rows + 1);
}

TEST_F(BigFileTest, TheLastLineAndTheLastColumnOfTheLargestFileCanBeReached) {
    file->goToLine(kLines, DocumentView::kScrollIntoView);
    press(Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(file->currentLine(), kLines);
    // Line kLines sits in the last whole row; with 20 rows the first line would be 299,981.
    EXPECT_EQ(view().firstVisibleLine(), kLines - rows + 1);
    const int columns = pane().pageColumns();
    // The same rule as for lines: with 80 columns to a page the range would be 3,921.
    EXPECT_EQ(pane().columnRange(), 4000 - columns + 1);
    EXPECT_GE(view().lastVisibleColumn(), 4000);
    EXPECT_GT(view().firstVisibleColumn(), 3000);
    const QImage text = grabText();
    EXPECT_TRUE(shows(text, cell(kLines, 4000), styleColor(ViewStyle::Color::NormalText)))
        << "the line's last character is painted";
    // cell() turns line and column into pixels relative to the first visible ones; lineAt and
    // columnAt must lead back to the same place even at the far end of the file.
    EXPECT_EQ(view().lineAt(cell(kLines, 1).top()), kLines);
    EXPECT_EQ(view().columnAt(cell(kLines, 4000).left()), 4000);
    // The bar counts from 0 while lines count from 1, hence one less than the first visible line.
    EXPECT_EQ(pane().verticalScrollBar()->value(), kLines - rows) << "scroll bar positions above 32,767";
}

TEST_F(BigFileTest, TheLineNumberBarHoldsTheLastLineNumber) {
    const int wide = view().lineNumBarWidth();
    EXPECT_EQ(pane().x(), wide);
    // Joins the same window's file list and becomes the file on view, so the bar is measured again
    // for a short file.
    show("int a;\n");
    EXPECT_LT(view().lineNumBarWidth(), wide) << "six digits need more room than five";
}

TEST_F(BigFileTest, PageKeysMoveByAPageAndClampAtTheEnds) {
    file->goToLine(3, DocumentView::kScrollIntoView);
    press(Qt::Key_PageUp);
    EXPECT_EQ(file->currentLine(), 1) << "at the top: to line 1 without scrolling";
    EXPECT_EQ(view().firstVisibleLine(), 1);

    file->goToLine(3, DocumentView::kScrollIntoView);
    press(Qt::Key_PageDown);
    EXPECT_EQ(file->currentLine(), 3 + rows);
    EXPECT_EQ(view().firstVisibleLine(), 1 + rows);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    // One line down and two up from 3 + rows.
    EXPECT_EQ(file->currentLine(), 2 + rows);

    // The current line out of sight after scrolling with the bar: 16-bit arithmetic would wrap.
    file->goToLine(5, DocumentView::kCaretOnly);
    view().scrollTo(0, 30000);
    press(Qt::Key_PageUp);
    EXPECT_EQ(file->currentLine(), 1);
    EXPECT_EQ(view().firstVisibleLine(), 1);
    // The same in the other direction: the page counts from the caret, not from the lines on view,
    // and a full page from kLines - 2 would pass the end.
    file->goToLine(kLines - 2, DocumentView::kCaretOnly);
    view().scrollTo(0, 1);
    press(Qt::Key_PageDown);
    EXPECT_EQ(file->currentLine(), kLines);
}

TEST_F(BigFileTest, ScrolledBarsShowTheSameRowsAsAFreshPaint) {
    // The first two steps leave rows that stay on view and merely move; the third goes further
    // than a page, so that no row is kept.
    for (int lines : {5, -3, rows + 4}) {
        view().scrollBy(0, lines);
        QApplication::processEvents();
        const QImage scrolled = grabNumbers();
        view().lineNumBar().update();
        QApplication::processEvents();
        EXPECT_EQ(scrolled, grabNumbers()) << "after scrolling by " << lines;
    }
}

class MouseTest : public ViewWindowTest {
protected:
    void SetUp() override {
        file = show("int value = 1;\n"  // 1
                    "void f() {\n"      // 2
                    "  if (x) {\n"      // 3
                    "    g();\n"        // 4
                    "  }\n"             // 5
                    "}\n"               // 6
                    "int last;\n");     // 7
        ASSERT_TRUE(file->preprocess(nullptr));
        QApplication::processEvents();
    }
    QPoint at(int line, int column) { return cell(line, column).center(); }
    QWidget& numbers() { return view().lineNumBar(); }
    // The substitute text keeps "no selection" apart from a selection that is empty.
    std::string selected() { return file->document().selectedText().value_or("<none>"); }

    WindowDocumentView* file = nullptr;
};

TEST_F(MouseTest, ClicksMoveTheCaretAndShiftOrDraggingSelects) {
    QWidget* text = pane().viewport();
    QTest::mouseClick(text, Qt::LeftButton, {}, at(4, 2));
    EXPECT_EQ(file->currentLine(), 4);
    EXPECT_TRUE(file->document().selection().empty());

    // The anchor is where the mouse first moved with the button down.
    QTest::mousePress(text, Qt::LeftButton, {}, at(1, 5));
    for (int column : {5, 7, 9}) {
        // Built by hand to look like a drag: no button caused the event, but the left one is held
        // down.
        QMouseEvent move(QEvent::MouseMove, QPointF(at(1, column)), text->mapToGlobal(QPointF(at(1, column))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(text, &move);
    }
    QTest::mouseRelease(text, Qt::LeftButton, {}, at(1, 9));
    // Columns 5 to 9 of "int value = 1;", with the character under the mouse at the end included.
    EXPECT_EQ(selected(), "value");
    EXPECT_EQ(file->currentLine(), 1);
    // Shift keeps the anchor of the drag at column 5 and moves just the other end, to the "=" in
    // column 11.
    QTest::mouseClick(text, Qt::LeftButton, Qt::ShiftModifier, at(1, 11));
    EXPECT_EQ(selected(), "value =");

    QTest::mouseDClick(text, Qt::LeftButton, {}, at(7, 2));
    EXPECT_EQ(selected(), "int");
    // With Ctrl the double click also looks the word up as a symbol; "last" is not a known one,
    // which causes the second beep counted below.
    QTest::mouseDClick(text, Qt::LeftButton, Qt::ControlModifier, at(7, 6));
    EXPECT_EQ(selected(), "last");
    EXPECT_EQ(ui.beeps, 2) << "the run's beep, then an unknown symbol's";

    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, pane().viewport()->height() - 2));
    EXPECT_EQ(file->currentLine(), 7) << "below the last line: the last line";
}

TEST_F(MouseTest, LineNumbersGoSelectLinesAndBlocks) {
    file->goToLine(5, DocumentView::kCaretOnly);
    QTest::mouseClick(&numbers(), Qt::LeftButton, Qt::ShiftModifier, at(3, 1));
    std::uint32_t first = 0, last = 0;
    ASSERT_TRUE(file->document().selectedLines(true, &first, &last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(file->currentLine(), 5) << "Shift leaves the caret";

    QTest::mouseClick(&numbers(), Qt::LeftButton, {}, at(2, 1));
    EXPECT_EQ(file->currentLine(), 2);
    QTest::mouseDClick(&numbers(), Qt::LeftButton, {}, at(4, 1));
    ASSERT_TRUE(file->document().selectedBlockLines(&first, &last));
    EXPECT_EQ(first, 3) << "the innermost block around line 4";
    EXPECT_EQ(last, 5);
    QTest::mouseDClick(&numbers(), Qt::LeftButton, {}, at(4, 1));
    EXPECT_FALSE(file->document().selectedBlockLines(&first, &last)) << "again: deselected";

    QTest::mouseClick(&view().nestingBar(), Qt::LeftButton, Qt::ShiftModifier, QPoint(1, at(4, 1).y()));
    ASSERT_TRUE(file->document().selectedLines(true, &first, &last));
    EXPECT_EQ(first, 2) << "Shift+click on the outer outline selects its lines";
    EXPECT_EQ(last, 6);
}

TEST_F(MouseTest, AnInactiveViewShowsNoSelectionAndIgnoresClicks) {
    // The selection is made while the view is still active, so there is something that the
    // inactive view must not show.
    file->extendSelection(1, 1);
    file->extendSelection(1, 3);
    view().setActiveQuery([] { return false; });
    QTest::mouseClick(pane().viewport(), Qt::LeftButton, {}, at(4, 2));
    QTest::keyClick(&pane(), Qt::Key_Down);
    EXPECT_EQ(file->currentLine(), 1);
    view().repaintAll();
    QApplication::processEvents();
    const QImage text = grabText();
    const qreal ratio = text.devicePixelRatio();
    // The corner of a cell is background that the glyph leaves free, so a highlighted selection
    // would colour it. Cells are in logical pixels and the image in physical ones, hence the
    // ratio.
    EXPECT_EQ(text.pixelColor(int(cell(1, 1).left() * ratio), int(cell(1, 1).top() * ratio)), QColor(Qt::white));
}

TEST_F(ViewWindowTest, AFontChangeRemeasuresEveryViewTheCommandsOwnIncluded) {
    show("text\n");
    // A separate window with its own file list and view; nothing below touches it directly, so a
    // new cell width can only reach it through the notification.
    testing::TestDocumentWindow second;
    ASSERT_TRUE(second.files->add(WindowDocumentView::openDocumentFile(dir.write("b.c", "more\n"), false)));
    const int before = view().charWidthPixels();
    ASSERT_EQ(second.view->charWidthPixels(), before);

    testing::ModalDriver driver;
    // Queued beforehand because chooseFont does not return until its modal dialog is closed.
    driver.then([](QWidget& dialog) {
        // Casting to a reference throws if some other dialog comes up, instead of passing on a
        // null pointer.
        auto& fonts = dynamic_cast<QFontDialog&>(dialog);
        fonts.setCurrentFont(QFont("DejaVu Sans", 20));
        fonts.accept();
    });
    view().chooseFont();
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Note: The selected font is not a fixed pitch font."});
    ASSERT_TRUE(profile().loadFont().has_value());
    EXPECT_EQ(profile().loadFont()->faceName, "DejaVu Sans");
    // One point is 1/72 inch, or 20 units, so 20 points make 400.
    EXPECT_EQ(profile().loadFont()->height, -400) << "20 points in 1/1440 inch";
    EXPECT_GT(view().charWidthPixels(), before);
    EXPECT_EQ(second.view->charWidthPixels(), view().charWidthPixels());
}

TEST_F(ViewWindowTest, PaintingDuringABackgroundRunAndAfterItUsesLiveData) {
    WindowDocumentView* file = show("void f() {\n  g();\n}\n#if 0\nx\n#endif\n");
    ASSERT_TRUE(file->preprocess(nullptr));
    // Needs the blocks of the first run; the selected block is then part of what gets painted
    // while the second run replaces that data.
    file->selectBlock(2, 0, false);
    int paints = 0;
    ui.slice = [&] {
        // repaint() paints at once, in the middle of the run; update() would merely queue the work
        // for later.
        window.repaint();
        ++paints;
    };
    runner.background = true;
    ASSERT_TRUE(file->preprocess(nullptr));
    ui.slice = nullptr;
    // Without a single time slice the test would have painted nothing during the run and proved
    // nothing.
    EXPECT_GT(paints, 0);
    window.repaint();
    QApplication::processEvents();
    ui.answerYes();
    file->freePreprocessInfo();
    window.repaint();
    EXPECT_EQ(file->document().blocks(), nullptr);
}

} // namespace
} // namespace znl

namespace znl {
namespace {

/// Records the context menus a view asks the frame for.
class RecordingFrame : public FrameServices {
public:
    // Registers itself for its lifetime; the destructor must clear the pointer again, or later
    // tests would call into a dead object.
    RecordingFrame() { setMainFrame(this); }
    ~RecordingFrame() override { setMainFrame(nullptr); }
    bool openDocument(const std::string&, RealLine, bool) override { return false; }
    void markMenusStale() override { ++staleMenus; }
    void showContextMenu(QPoint screenPoint, ContextMenuKind kind) override {
        menus.push_back(screenPoint);
        kinds.push_back(kind);
    }
    void yield() override {}
    void lowMemoryCheck() override {}
    bool newDocumentWindow() override { return false; }
    QWidget* frameWindow() override { return nullptr; }
    void addIdleWork(std::function<bool()>) override {}
    void addShutdownCheck(std::function<bool()>) override {}

    std::vector<QPoint> menus;
    // Runs parallel to `menus`: the same index belongs to the same request.
    std::vector<ContextMenuKind> kinds;
    int staleMenus = 0;
};

TEST_F(ViewWindowTest, PanesSitSideBySideAndTheBarChoicesBecomeTheDefaults) {
    // Has to exist before the toggles and clicks whose calls it counts.
    RecordingFrame frame;
    show("int a;\n");
    EXPECT_EQ(view().nestingBarWidth(), 0) << "no blocks: no nesting bar";
    EXPECT_EQ(pane().x(), view().lineNumBarWidth());
    view().toggleLineNumbers();
    view().toggleNestings();
    // At 96 pixels per inch this is 18 pixels.
    EXPECT_EQ(pane().x(), view().pixelsPerInchX() * 3 / 16) << "both bars off: a margin of 3/16 inch";
    EXPECT_FALSE(profile().showLineNumberings());
    EXPECT_FALSE(profile().showBlockNestings());
    EXPECT_EQ(frame.staleMenus, 2);

    QTest::mouseClick(pane().viewport(), Qt::RightButton, {}, QPoint(30, 5));
    QTest::mouseClick(&view().lineNumBar(), Qt::RightButton, {}, QPoint(2, 5));
    // A right click on the line-number bar asks for the text pane's menu as well, hence two equal
    // entries.
    ASSERT_EQ(frame.kinds, std::vector<ContextMenuKind>(2, ContextMenuKind::TextPane));
    EXPECT_EQ(frame.menus[0], pane().viewport()->mapToGlobal(QPoint(30, 5)));
}

} // namespace
} // namespace znl
