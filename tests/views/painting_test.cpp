// The painting primitives: colours chosen from line and character states, tab boxes, line
// backgrounds and line numbers, on the pixels of images at device pixel ratios 1 and 2.
#include "tests/settings/profile_fixture.h"
#include "tests/views/image_view.h"
#include "preprocess/blocks.h"
#include "viewer/views/painting.h"
#include "viewer/views/view_style.h"

#include <gtest/gtest.h>

#include <memory>

namespace znl {
namespace {

using testing::ImageView;
using Color = ViewStyle::Color;

/// A bold fixed font big enough for solid stems: ink pixels of exactly the text colour.
class PaintingTest : public testing::ProfileTest, public ::testing::WithParamInterface<int> {
protected:
    // The font is saved in the profile before the view is built and measured, because character
    // width and line height follow from it. Tests may call this again to get a fresh white image.
    void SetUp() override {
        ASSERT_TRUE(profile.saveFont(LogicalFont{-300, 0, 700, false, "DejaVu Sans Mono"}));
        view = std::make_unique<ImageView>(style, profile, 120, 40, GetParam());
        view->measure();
    }
    /// How many physical pixels have exactly `color`.
    int count(const QColor& color) {
        // Painting has to end before the pixels are read. This destroys the device context, so a
        // `dc` from beginPainting() must not be used after count(). If no painting is under way,
        // endPainting() just returns the image.
        const QImage& image = view->endPainting();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == color;
        return n;
    }
    QColor colorOf(Color which) const { return style.qcolor(which); }

    ViewStyle style;
    std::unique_ptr<ImageView> view;
};

INSTANTIATE_TEST_SUITE_P(Ratios, PaintingTest, ::testing::Values(1, 2));

TEST_P(PaintingTest, ATextRunTakesTheColourOfTheFirstMatchingState) {
    struct Case {
        TextState state;
        Color expected;
    };
    // As the rows show, the flags are printable, comment, hidden and blocked. Hidden wins over
    // both comment and not printable, and a comment over normal text. Blocked then picks the
    // blocked variant of the colour, except for SpecialText, which has the same colour either way.
    const Case cases[] = {
        {{true, false, true, true}, Color::BlockedHiddenText},
        {{false, true, true, true}, Color::BlockedHiddenText},
        {{true, true, false, true}, Color::BlockedCommentText},
        {{true, false, false, true}, Color::BlockedNormalText},
        {{false, false, false, true}, Color::SpecialText}, // not printable beats blocked
        {{true, true, true, false}, Color::HiddenText},     // a hidden comment is hidden text
        {{true, true, false, false}, Color::CommentText},
        {{true, false, false, false}, Color::NormalText},
        {{false, false, false, false}, Color::SpecialText},
    };
    for (const Case& c : cases) {
        // Starts each case on a white image; otherwise ink left by an earlier case could be
        // counted for this one.
        SetUp();
        DeviceContext& dc = view->beginPainting();
        dc.setTextColor(Qt::magenta);
        drawTextRun(*view, dc, "HIH", c.state, 150, -150);
        // The run must put back the text colour it found. This is checked before count(), which
        // ends painting and destroys `dc`.
        EXPECT_EQ(dc.textColor(), QColor(Qt::magenta));
        // count() works on physical pixels. At ratio 2 a device pixel has 2 * 2 of them, so the
        // least amount of ink grows with the square of the ratio.
        EXPECT_GT(count(colorOf(c.expected)), 10 * GetParam() * GetParam()) << static_cast<int>(c.expected);
    }
}

TEST_P(PaintingTest, BlackAndWhiteDrawsTextAndNumbersInBlackAndNoBackground) {
    view->setPrinting(true, false);
    DeviceContext& dc = view->beginPainting();
    drawLineBackground(*view, dc, false, true, 0, 0, 1800, -600);
    drawTextRun(*view, dc, "HIH", TextState{true, true, true, true}, 150, -150);
    drawLineNumber(*view, dc, 42, true, true, 1500, -150);
    const int black = count(Qt::black);
    EXPECT_GT(black, 20 * GetParam() * GetParam());
    const QImage& image = view->endPainting();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Smoothed edges of black text are grey, with equal red, green and blue. A pixel with
            // unequal parts would come from a state colour or from the background drawn first.
            const QColor c = image.pixelColor(x, y);
            ASSERT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
        }
}

TEST_P(PaintingTest, LineNumbersAreRightAlignedInTheColourOfTheirLine) {
    struct Case {
        bool hidden, blocked;
        Color expected;
    };
    style.setColor(Color::HiddenLineNumber, rgb(0, 90, 200));
    for (const Case& c : {Case{false, false, Color::NormalLineNumber}, Case{true, false, Color::HiddenLineNumber},
                          Case{false, true, Color::BlockedNormalLineNumber},
                          Case{true, true, Color::BlockedHiddenLineNumber}}) {
        view = std::make_unique<ImageView>(style, profile, 120, 40, GetParam());
        DeviceContext& dc = view->beginPainting();
        // Fifteen logical units make one device pixel, so the number's right edge lies at pixel
        // 60. Its last ink has to fall between 55 and 60, both multiplied by the ratio because the
        // loop runs over physical pixels.
        drawLineNumber(*view, dc, 888, c.hidden, c.blocked, 60 * 15, 0);
        const QImage& image = view->endPainting();
        const int r = GetParam();
        // Starting at -1 makes the check on the right edge fail when no pixel has the expected
        // colour.
        int ink = 0, right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colorOf(c.expected)) {
                    ++ink;
                    right = std::max(right, x);
                }
        EXPECT_GT(ink, 10 * r * r) << static_cast<int>(c.expected);
        EXPECT_LT(right, 60 * r);
        EXPECT_GT(right, 55 * r);
    }
}

TEST_P(PaintingTest, LineBackgroundsFillTheirStateColourOrTheHatchForHiddenLines) {
    style.setColor(Color::NormalBackground, rgb(250, 250, 200));
    style.setColor(Color::HiddenBackground, rgb(200, 250, 250));
    style.setColor(Color::BlockedNormalBackground, rgb(250, 200, 250));
    style.setColor(Color::BlockedHiddenBackground, rgb(200, 200, 250));
    struct Case {
        bool hidden, blocked;
        Color expected;
    };
    for (const Case& c : {Case{false, false, Color::NormalBackground}, Case{true, false, Color::HiddenBackground},
                          Case{false, true, Color::BlockedNormalBackground},
                          Case{true, true, Color::BlockedHiddenBackground}}) {
        DeviceContext& dc = view->beginPainting();
        // Logical y falls as the rows go down. At 15 units a pixel, x from 150 to 450 covers
        // columns 10 to 29 and y from -150 to -300 covers rows 10 to 19. The right and bottom ends
        // are exclusive, so column 30 and row 20 stay white.
        drawLineBackground(*view, dc, c.hidden, c.blocked, 150, -150, 450, -300);
        view->endPainting();
        EXPECT_EQ(view->at(10, 10), colorOf(c.expected));
        EXPECT_EQ(view->at(29, 19), colorOf(c.expected));
        EXPECT_EQ(view->at(30, 19), QColor(Qt::white));
        EXPECT_EQ(view->at(10, 20), QColor(Qt::white));
    }
    // A view that hatches hidden lines hatches them even in black and white, and nothing else.
    view = std::make_unique<ImageView>(style, profile, 120, 40, GetParam());
    view->setPrinting(true, true);
    DeviceContext& dc = view->beginPainting();
    // The hidden line takes rows 0 to 19 and the normal one rows 20 to 39, so both kinds are on
    // the same image.
    drawLineBackground(*view, dc, true, false, 0, 0, 1800, -300);
    drawLineBackground(*view, dc, false, false, 0, -300, 1800, -600);
    view->endPainting();
    // Two diagonals of the hatch meet at (8, 0). One row down they have moved apart to columns 7
    // and 9, with white between them at column 8.
    EXPECT_EQ(view->at(8, 0), colorOf(Color::HiddenText));
    EXPECT_EQ(view->at(9, 1), colorOf(Color::HiddenText));
    EXPECT_EQ(view->at(7, 1), colorOf(Color::HiddenText));
    EXPECT_EQ(view->at(8, 1), QColor(Qt::white));
    EXPECT_EQ(count(colorOf(Color::NormalBackground)), 0);
}

TEST_P(PaintingTest, TabMarksDrawOneClosedBoxOrTheOpenBoxOfALongTab) {
    const int w = view->charWidthPixels();
    const int h = view->lineHeightPixels();
    // Drawing takes logical units and at() takes device pixels, so the cell width is needed in
    // both: `cw` to place the marks and `w` to find them.
    const int cw = style.charWidth();
    DeviceContext& dc = view->beginPainting();
    drawTabMark(*view, dc, 4, false, 0, 0);
    // Kind 4 is a whole box in one cell. A longer tab takes one call for each cell: 5 draws the
    // left end, 6 the top and bottom alone, and 7 the right end, here in cells 1 to 4.
    const std::uint32_t kinds[] = {5, 6, 6, 7};
    for (int i = 0; i < 4; ++i)
        drawTabMark(*view, dc, kinds[i], true, (i + 1) * cw, 0);
    drawTabMark(*view, dc, 2, false, 5 * cw, 0); // not a tab
    view->endPainting();
    const QColor special = colorOf(Color::SpecialText);
    const QColor hidden = colorOf(Color::HiddenText);
    const QColor white(Qt::white);
    // One cell: a closed rectangle one pixel inside the cell.
    EXPECT_EQ(view->at(1, 1), special);
    EXPECT_EQ(view->at(w - 1, 1), special);
    EXPECT_EQ(view->at(w - 1, h - 1), special);
    EXPECT_EQ(view->at(1, h - 1), special);
    EXPECT_EQ(view->at(1, h / 2), special);
    EXPECT_EQ(view->at(w - 1, h / 2), special);
    EXPECT_EQ(view->at(w / 2, h / 2), white);
    EXPECT_EQ(view->at(w / 2, 0), white);
    // Four cells: closed on the left of the first and the right of the last, open between.
    EXPECT_EQ(view->at(w + 1, h / 2), hidden);
    EXPECT_EQ(view->at(5 * w - 1, h / 2), hidden);
    // These are the borders between the four cells. No upright line may stand on either side of
    // them, while top and bottom run on through each cell.
    for (int x : {2 * w, 3 * w, 4 * w}) {
        EXPECT_EQ(view->at(x + 1, h / 2), white) << x;
        EXPECT_EQ(view->at(x - 1, h / 2), white) << x;
        EXPECT_EQ(view->at(x + w / 2, 1), hidden) << x;
        EXPECT_EQ(view->at(x + w / 2, h - 1), hidden) << x;
    }
    EXPECT_EQ(view->at(5 * w + w / 2, 1), white);
    EXPECT_EQ(view->at(5 * w + 1, h / 2), white);
}

} // namespace
} // namespace znl

namespace znl {
namespace {

/// Outlines 180 logical units (12 pixels) apart; rows of the style's line height.
class NestingOutlinesTest : public PaintingTest {
protected:
    /// Draws one row at the top of a fresh image.
    void draw(std::initializer_list<NestingCell> cells, const Block* selected, bool active, int xRight) {
        const std::vector<NestingCell> row(cells);
        // A new image for each call, so that a test drawing twice sees just the second row. The
        // new view is measured before painting because lower() and midRow() use its sizes.
        view = std::make_unique<ImageView>(style, profile, 120, 40, GetParam());
        view->measure();
        DeviceContext& dc = view->beginPainting();
        drawNestingOutlines(*view, dc, row.data(), static_cast<std::uint32_t>(row.size()), selected, active, 0, 0,
                            xRight);
        view->endPainting();
    }
    QColor normal() const { return colorOf(Color::NormalText); }
    QColor chosen() const { return colorOf(Color::BlockedNormalText); }
    int upper() const { return 1; }
    int lower() const { return view->lineHeightPixels() - 1; }
    int midRow() const { return view->toDeviceY(style.lineHeight() / 2 - 15); }

    Block outer{0, 1, 10};
    Block inner{1, 3, 2};
    Block next{1, 4, 3};
};

INSTANTIATE_TEST_SUITE_P(Ratios, NestingOutlinesTest, ::testing::Values(1, 2));

TEST_P(NestingOutlinesTest, AnOpeningBlockDrawsItsLowerHalfAndATickToTheRightEnd) {
    // Outline i stands at pixel 12 * i: `outer` at 0 and `inner` at 12. The upper half at 12 stays
    // white since `inner` opens in this row. The tick runs right from there to 900 / 15 = 60, so
    // pixel 59 is its last.
    draw({{NEST_INSIDE, &outer, nullptr}, {NEST_START, &inner, nullptr}}, &inner, true, 900);
    EXPECT_EQ(view->at(0, upper()), normal());
    EXPECT_EQ(view->at(0, lower()), normal());
    EXPECT_EQ(view->at(12, upper()), QColor(Qt::white));
    EXPECT_EQ(view->at(12, lower()), chosen());
    EXPECT_EQ(view->at(30, midRow()), chosen());
    EXPECT_EQ(view->at(59, midRow()), chosen());
    EXPECT_EQ(view->at(60, midRow()), QColor(Qt::white));
    EXPECT_EQ(view->at(6, midRow()), QColor(Qt::white)); // no tick left of the opening outline
}

TEST_P(NestingOutlinesTest, ClosingAndReopeningColoursOnlyTheSelectedBlocksHalf) {
    // In a cell that closes one block and opens another, the first pointer is the opening block
    // and owns the lower half; the second is the closing one and owns the upper half. `inner` is
    // selected, so just the upper half takes the selection colour.
    draw({{NEST_INSIDE, &outer, nullptr}, {NEST_END_START, &next, &inner}}, &inner, true, 900);
    EXPECT_EQ(view->at(12, upper()), chosen());
    EXPECT_EQ(view->at(12, lower()), normal());
    // A cell that merely closes has its block in the first pointer and leaves the lower half
    // white.
    draw({{NEST_INSIDE, &outer, nullptr}, {NEST_END, &inner, nullptr}}, &inner, false, 900);
    EXPECT_EQ(view->at(12, upper()), normal());
    EXPECT_EQ(view->at(12, lower()), QColor(Qt::white));
    EXPECT_EQ(view->at(30, midRow()), normal()); // inactive: no selected pen
}

TEST_P(NestingOutlinesTest, AContinuationRowRunsOutlinesStraightThroughWithoutTicks) {
    // A right end of 0 marks the continuation row of a line. The block that opened on the line is
    // already open here, so its outline fills both halves; the one that closed has no outline
    // left.
    draw({{NEST_START, &outer, nullptr}, {NEST_END, &inner, nullptr}}, nullptr, false, 0);
    EXPECT_EQ(view->at(0, upper()), normal());
    EXPECT_EQ(view->at(0, lower()), normal());
    EXPECT_EQ(view->at(12, upper()), QColor(Qt::white));
    EXPECT_EQ(view->at(12, lower()), QColor(Qt::white));
    EXPECT_EQ(view->at(6, midRow()), QColor(Qt::white));
}

} // namespace
} // namespace znl
