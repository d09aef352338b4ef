// What a view window paints for each state of a line and of its cells, crisp at every device
// pixel ratio (this program also runs with QT_SCALE_FACTOR=2).
#include "tests/views/view_window_fixture.h"

#include <QTest>

#include <cstdlib>

namespace znl {
namespace {

using testing::shows;
using testing::ViewWindowTest;
using C = ViewStyle::Color;

/// After a run line 3 is hidden (and its directives 2 and 4); line 5 holds a comment from column
/// 4 to 13; line 6 has a one-cell tab at column 4 and a three-cell tab at columns 6-8; f's block
/// runs from line 7 to line 9.
constexpr const char* kFixture = "HHHH\n"              // 1
                                 "#if 0\n"             // 2
                                 "HHHH\n"              // 3
                                 "#endif\n"            // 4
                                 "HH /* HHHH */ HH\n"  // 5
                                 "HHH\tH\tH\n"         // 6
                                 "void f() {\n"        // 7
                                 "  HHHH\n"            // 8
                                 "}\n";                // 9

// Gives each style its own colour before the file is shown, so that a pixel's colour tells which
// style painted it. The run comes next, as hidden lines and blocks depend on it, and the tab
// settings last.
class PaintTest : public ViewWindowTest {
protected:
    void SetUp() override {
        storeDistinctColours();
        file = show(kFixture);
        ASSERT_TRUE(file->preprocess(nullptr));
        file->setTabSize(4);
        file->setShowTabs(false);
        settle();
    }
    // Runs the pending paint events; needed after each change and before a grab.
    void settle() { QApplication::processEvents(); }

    WindowDocumentView* file = nullptr;
};

// Grabs the text twice, before and after comments and tabs are switched on, so each colour is seen
// both absent and present.
TEST_F(PaintTest, EachLineStateTakesItsColour) {
    QImage text = grabText();
    EXPECT_TRUE(shows(text, cell(1, 1), styleColor(C::NormalText)));
    EXPECT_TRUE(shows(text, cell(3, 1), styleColor(C::HiddenText)));
    EXPECT_FALSE(shows(text, cell(3, 1), styleColor(C::NormalText)));
    EXPECT_FALSE(shows(text, cell(5, 8), styleColor(C::CommentText))) << "comments only when highlighted";
    // The fixture has nine lines, so row 10 is the first past the end.
    EXPECT_TRUE(shows(text, cell(10, 1), styleColor(C::SpecialText))) << "a ~ row after the end";
    EXPECT_FALSE(shows(text, cell(6, 4), styleColor(C::SpecialText))) << "no tab marks";

    file->setHighlightComments(true);
    file->setShowTabs(true);
    settle();
    text = grabText();
    EXPECT_TRUE(shows(text, cell(5, 8), styleColor(C::CommentText)));
    EXPECT_TRUE(shows(text, cell(5, 4), styleColor(C::CommentText))) << "the opening delimiter";
    EXPECT_TRUE(shows(text, cell(5, 1), styleColor(C::NormalText)));
    EXPECT_FALSE(shows(text, cell(5, 1), styleColor(C::CommentText)));
    EXPECT_TRUE(shows(text, cell(5, 16), styleColor(C::NormalText)));
    for (int column : {4, 6, 7, 8})
        EXPECT_TRUE(shows(text, cell(6, column), styleColor(C::SpecialText))) << "tab cell " << column;
    // Column 5 is the letter between the two tabs and must not take their colour.
    EXPECT_FALSE(shows(text, cell(6, 5), styleColor(C::SpecialText)));

    const QImage numbers = grabNumbers();
    EXPECT_TRUE(shows(numbers, numberRow(1), styleColor(C::NormalLineNumber)));
    EXPECT_TRUE(shows(numbers, numberRow(3), styleColor(C::HiddenLineNumber)));
}

TEST_F(PaintTest, ANestingBarClickPaintsTheBlockInTheBlockedColours) {
    ASSERT_GT(view().nestingBarWidth(), 0);
    QWidget& bar = view().nestingBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(1, cell(8, 1).center().y()));
    settle();
    // The variable names a directory for the picture; when it is unset nothing is saved.
    if (const char* saveTo = std::getenv("ZNL_SAVE_GRABS"))
        window.grab().save(QString(saveTo) + "/blocked_view.png");
    const QImage text = grabText();
    // Column 3 holds the line's first letter; the two before it are blanks without ink.
    EXPECT_TRUE(shows(text, cell(8, 3), styleColor(C::BlockedNormalText)));
    EXPECT_FALSE(shows(text, cell(8, 3), styleColor(C::NormalText)));
    EXPECT_TRUE(shows(text, cell(6, 1), styleColor(C::NormalText))) << "outside the block";
    EXPECT_TRUE(shows(grabNumbers(), numberRow(9), styleColor(C::BlockedNormalLineNumber)));
    const QImage outlines = grabNestings();
    EXPECT_TRUE(shows(outlines, {0, cell(8, 1).top(), 2, cell(8, 1).height()}, styleColor(C::BlockedNormalText)))
        << "the selected block's outline";

    // The same point again, since the click works as a toggle.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(1, cell(8, 1).center().y()));
    settle();
    EXPECT_TRUE(shows(grabText(), cell(8, 3), styleColor(C::NormalText))) << "a second click deselects";
}

TEST_F(PaintTest, TheCurrentLineIsBoxedAndTheSelectionInverted) {
    file->goToLine(6, DocumentView::kCaretOnly);
    file->extendSelection(1, 1);
    file->extendSelection(1, 2);
    settle();
    const QImage numbers = grabNumbers();
    const int gap = view().toDeviceX(view().gapWidth());
    const QRect row = numberRow(6);
    const QColor box = styleColor(C::NormalLineNumber);
    const qreal ratio = numbers.devicePixelRatio();
    // Samples the left side of the box at half the row's height; the same point one row higher
    // must be white.
    EXPECT_EQ(numbers.pixelColor(int(gap * ratio), int((row.top() + row.height() / 2) * ratio)), box);
    EXPECT_EQ(numbers.pixelColor(int(gap * ratio), int((row.top() + row.height() / 2 - row.height()) * ratio)),
              QColor(Qt::white))
        << "only the current row";

    const QImage text = grabText();
    // Reads a cell's top left pixel, which shows the background: black where inverted, white
    // elsewhere. Columns 1 and 2 are selected, both ends included.
    const auto corner = [&](int line, int column) {
        const QRect c = cell(line, column);
        return text.pixelColor(int(c.left() * ratio), int(c.top() * ratio));
    };
    EXPECT_EQ(corner(1, 1), QColor(Qt::black));
    EXPECT_EQ(corner(1, 2), QColor(Qt::black));
    EXPECT_EQ(corner(1, 3), QColor(Qt::white));
    EXPECT_EQ(corner(2, 1), QColor(Qt::white));
}

// Looks for seams at the level of physical pixels, where rounding a row's position at a fractional
// ratio could leave a gap or a blend.
TEST_F(PaintTest, RowsMeetWithoutGapsAndOutlinesCoverWholeDevicePixels) {
    storeDistinctColours(true);
    // The colours changed after the view was set up, so it is told to measure, lay out and paint
    // again.
    notifyViews(kRefreshMeasure | kRefreshRelayout | kRefreshAll);
    settle();
    const QImage text = grabText();
    const qreal ratio = text.devicePixelRatio();
    const QColor hidden = styleColor(C::HiddenBackground);
    // Lines 2 to 4 are hidden: their backgrounds form one band, every physical row of it filled.
    const int x = int((cell(2, 20).left() + 1) * ratio);
    for (int y = int(cell(2, 20).top() * ratio); y < int(cell(5, 20).top() * ratio); ++y)
        ASSERT_EQ(text.pixelColor(x, y), hidden) << "physical row " << y;
    EXPECT_NE(text.pixelColor(x, int(cell(5, 20).top() * ratio)), hidden);

    // The outermost outline is one logical pixel wide at x 0: whole physical pixels, no blend.
    const QImage outlines = grabNestings();
    // At a ratio of 2, physical columns 0 and 1 carry the outline's colour and column 2 is white.
    const int y = int(cell(8, 1).center().y() * ratio);
    for (int px = 0; px < int(ratio); ++px)
        EXPECT_EQ(outlines.pixelColor(px, y), styleColor(C::NormalText)) << "physical column " << px;
    EXPECT_EQ(outlines.pixelColor(int(ratio), y), QColor(Qt::white));
}

} // namespace
} // namespace znl
