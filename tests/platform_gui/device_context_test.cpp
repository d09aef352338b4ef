// The drawing surface: mapping, saved states, text, lines, fills, hatch, inversion and frames,
// checked on the pixels of images at device pixel ratios 1 and 2.
#include "platform/gui/device_context.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace znl {
namespace {

// Both colours are fully opaque, so painted pixels can be compared for exact equality.
const QColor kPaper(255, 255, 255);
const QColor kInk(200, 0, 0);

/// An image of `width` × `height` device pixels at pixel ratio `ratio`, white, with a context
/// mapping 1/1440 inch with y upwards (96 pixels per inch, as an image has).
class Canvas {
public:
    // The image has `ratio` physical pixels for each device pixel in both directions, so a canvas
    // of 40 at ratio 2 is 80 pixels wide.
    Canvas(int width, int height, int ratio)
        : image_(width * ratio, height * ratio, QImage::Format_ARGB32_Premultiplied), ratio_(ratio) {
        // Must be set before the painter is created: a painter takes its scale from the image when
        // it begins.
        image_.setDevicePixelRatio(ratio);
        image_.fill(kPaper);
        painter_ = std::make_unique<QPainter>(&image_);
        dc_ = std::make_unique<DeviceContext>(*painter_);
        // The negative vertical extent makes logical y grow upwards, so the tests pass negative y
        // values to go down the image. 1440 units over 96 pixels make 15 units a pixel.
        dc_->setMapping(1440, 1440, dc_->pixelsPerInchX(), -dc_->pixelsPerInchY());
    }
    DeviceContext& dc() { return *dc_; }
    /// Ends painting and gives the physical pixels.
    const QImage& image() {
        // The context draws through the painter and must go first, and the painter must end before
        // the pixels are read. After this call dc() has nothing left to refer to, so all drawing
        // has to be done before it.
        dc_.reset();
        painter_.reset();
        return image_;
    }
    int ratio() const { return ratio_; }

private:
    // The order of the members matters: the painter needs the image and the context needs the
    // painter, and destruction runs the other way.
    QImage image_;
    int ratio_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<DeviceContext> dc_;
};

// A negative height asks for the size of the em and a positive one for the whole cell. Width 0
// leaves the face's own proportions.
FontRequest mono(int height, int width, int weight) {
    FontRequest font;
    font.height = height;
    font.width = width;
    font.weight = weight;
    font.face = QStringLiteral("DejaVu Sans Mono");
    return font;
}

/// One logical device pixel at 96 pixels per inch.
constexpr int kPx = 15;

// The parameter is the device pixel ratio, which each test hands to its Canvas.
class DeviceContextTest : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Ratios, DeviceContextTest, ::testing::Values(1, 2));

TEST(DeviceContextMapping, ConvertsEveryCoordinateWithTheOriginsAndRoundsHalfUp) {
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    // A context made from an image alone can convert and measure but not draw.
    DeviceContext dc(image);
    EXPECT_FALSE(dc.canDraw());
    EXPECT_EQ(dc.pixelsPerInchX(), 96);
    dc.setMapping(1440, 1440, 96, -96);
    struct Case {
        int logical, deviceX, deviceY;
    };
    // At 15 units a pixel, 7 units are 0.47 pixels and give 0, while 8 are 0.53 and give 1. 100000
    // units are 6666.67 pixels and give 6667. The y results mirror the x results because the
    // vertical extent is negative.
    for (const Case& c : {Case{0, 0, 0}, Case{15, 1, -1}, Case{-1440, -96, 96}, Case{7, 0, 0}, Case{8, 1, -1},
                          Case{-7, 0, 0}, Case{-8, -1, 1}, Case{100000, 6667, -6667}}) {
        EXPECT_EQ(dc.toDeviceX(c.logical), c.deviceX) << c.logical;
        EXPECT_EQ(dc.toDeviceY(c.logical), c.deviceY) << c.logical;
    }
    // The window origin is the logical point that lands on the viewport origin. For x = 300 that
    // gives (300 - 150) / 15 + 5 = 15, and for y = -300 it gives 150 / 15 + 7 = 17.
    dc.setWindowOrigin(150, -150);
    dc.setViewportOrigin(5, 7);
    EXPECT_EQ(dc.toDevice(150, -150), QPoint(5, 7));
    EXPECT_EQ(dc.toDevice(300, -300), QPoint(15, 17));
    EXPECT_EQ(dc.toLogicalX(15), 300);
    EXPECT_EQ(dc.toLogicalY(17), -300);
    // Rows running down from y = 0 tile the device without gaps or overlaps.
    for (int row = 0; row < 50; ++row)
        EXPECT_EQ(dc.deviceRect(0, -row * 197, 10, -(row + 1) * 197).bottom() + 1,
                  dc.deviceRect(0, -(row + 1) * 197, 10, -(row + 2) * 197).top());
    // The identity mapping also has to clear the origins set above: with 150 and 5 still in force,
    // 3 would become -142 instead of 3.
    dc.setIdentityMapping();
    dc.setMapping(0, 0, 0, 0);
    EXPECT_EQ(dc.toDeviceX(3), 3); // zero extents act as 1, no division by zero
}

TEST(DeviceContextStates, RestoreGoesBackToTheNamedStateAndForgetsLaterOnes) {
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    DeviceContext dc(image);
    dc.setTextColor(Qt::red);
    // Holds red text and the initial mapping. save returns the depth of the stack after the push,
    // counted from 1, and restore accepts that number.
    const int first = dc.save();
    dc.setTextColor(Qt::green);
    dc.setMapping(1440, 1440, 96, -96);
    dc.selectPen(Pen{Qt::blue, 3});
    const int second = dc.save();
    dc.setTextColor(Qt::blue);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // -1 means the most recent state. Restoring also removes it from the stack, so the next save
    // returns 2 again.
    ASSERT_TRUE(dc.restore(-1));
    EXPECT_EQ(dc.textColor(), QColor(Qt::green));
    EXPECT_EQ(dc.backgroundMode(), BackgroundMode::Opaque);
    EXPECT_EQ(dc.pen(), (Pen{Qt::blue, 3}));
    // Going back to the first state drops the second one saved just before it, which is why no
    // states remain afterwards.
    ASSERT_TRUE(dc.save() == 2 && dc.restore(first));
    EXPECT_EQ(dc.textColor(), QColor(Qt::red));
    // 1440 gives 1440 only under the initial mapping; the one set after the first save would give
    // -96.
    EXPECT_EQ(dc.toDeviceY(1440), 1440); // the mapping came back too
    EXPECT_EQ(dc.savedStates(), 0);
    // With an empty stack neither an absolute nor a relative number names a state, and restore
    // reports false.
    EXPECT_FALSE(dc.restore(1));
    EXPECT_FALSE(dc.restore(-1));
}

TEST_P(DeviceContextTest, FillsCoverWholeDevicePixelsWithTheFarEdgesLeftOut) {
    Canvas canvas(40, 40, GetParam());
    // In device pixels the rectangle runs from (2, 3) up to but not including (12, 10). At ratio 2
    // that is physical columns 4 to 23 and rows 6 to 19, and the checks below probe both corners
    // and one pixel beyond each side.
    canvas.dc().fillRect(2 * kPx, -3 * kPx, 12 * kPx, -10 * kPx, Brush{kInk});
    const QImage& image = canvas.image();
    const int r = canvas.ratio();
    EXPECT_EQ(image.pixelColor(2 * r, 3 * r), kInk);
    EXPECT_EQ(image.pixelColor(12 * r - 1, 10 * r - 1), kInk);
    EXPECT_EQ(image.pixelColor(2 * r - 1, 3 * r), kPaper);
    EXPECT_EQ(image.pixelColor(12 * r, 5 * r), kPaper);
    EXPECT_EQ(image.pixelColor(5 * r, 10 * r), kPaper);
    EXPECT_EQ(image.pixelColor(5 * r, 3 * r - 1), kPaper);
}

TEST_P(DeviceContextTest, LinesAreOnePixelWideAndLeaveOutTheirEndPoint) {
    Canvas canvas(40, 40, GetParam());
    DeviceContext& dc = canvas.dc();
    dc.selectPen(Pen{kInk, 1});
    // moveTo sets the start, and each lineTo draws from the current position and moves it to its
    // own end point.
    dc.moveTo(2 * kPx, -5 * kPx);
    dc.lineTo(20 * kPx, -5 * kPx); // right
    dc.lineTo(20 * kPx, -15 * kPx); // down
    dc.lineTo(10 * kPx, -15 * kPx); // left
    // The position is the end point itself, although its pixel is not drawn.
    EXPECT_EQ(dc.currentPosition(), QPoint(10 * kPx, -15 * kPx));
    const QImage& image = canvas.image();
    const int r = canvas.ratio();
    const auto at = [&](int x, int y) { return image.pixelColor(x * r, y * r); };
    EXPECT_EQ(at(2, 5), kInk);
    EXPECT_EQ(at(19, 5), kInk);
    EXPECT_EQ(at(20, 5), kInk); // the start of the second segment
    EXPECT_EQ(at(20, 14), kInk);
    EXPECT_EQ(at(20, 15), kInk); // the start of the third
    EXPECT_EQ(at(11, 15), kInk);
    EXPECT_EQ(at(10, 15), kPaper); // the last end point is left out
    EXPECT_EQ(at(1, 5), kPaper);
    EXPECT_EQ(at(10, 4), kPaper);
    EXPECT_EQ(at(10, 6), kPaper);
    // At ratio 2 a one-pixel line covers both physical rows of its device pixel, no more.
    EXPECT_EQ(image.pixelColor(10 * r, 5 * r + r - 1), kInk);
    EXPECT_EQ(image.pixelColor(10 * r, 6 * r), kPaper);
    EXPECT_EQ(image.pixelColor(10 * r, 5 * r - 1), kPaper);
}

/// The ink rows of `image`: how many pixels of each row are darker than the paper.
std::vector<int> inkPerRow(const QImage& image) {
    std::vector<int> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 128)
                ++rows[static_cast<std::size_t>(y)];
    return rows;
}

TEST_P(DeviceContextTest, TextStandsUprightWithItsCellTopAtTheGivenPoint) {
    Canvas canvas(60, 60, GetParam());
    DeviceContext& dc = canvas.dc();
    dc.selectFont(mono(-40 * kPx, 0, 700));
    // Black on white keeps the lightness test of inkPerRow clear: a pixel counts when it is below
    // 128, so faint smoothed edges are left out.
    dc.setTextColor(Qt::black);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const TextMetrics metrics = dc.textMetrics();
    dc.drawText(5 * kPx, -5 * kPx, QStringLiteral("T"));
    const std::vector<int> rows = inkPerRow(canvas.image());
    const int r = canvas.ratio();
    // Nothing above the cell; the bar of the T is at the top of the glyph, the stem below it.
    int first = -1;
    for (std::size_t y = 0; y < rows.size() && first < 0; ++y)
        if (rows[y] > 0)
            first = static_cast<int>(y);
    // An ASSERT, because `first` stays -1 when nothing was drawn and is used as an index below.
    ASSERT_GE(first, 5 * r);
    // The ascent is in logical units: dividing by 15 gives device pixels, and multiplying by the
    // ratio gives physical rows. The 5 is the cell's top.
    const int baseline = 5 * r + metrics.ascent / kPx * r;
    EXPECT_LE(first, baseline);
    // Compares a row in the bar, one device pixel below the first ink, with a row of the stem two
    // pixels above the baseline. Upside-down text would put the narrow stem first and fail.
    EXPECT_GT(rows[static_cast<std::size_t>(first + r)], 3 * rows[static_cast<std::size_t>(baseline - 2 * r)]);
    // A T has nothing below the baseline, so the row one device pixel under it must be empty.
    EXPECT_EQ(rows[static_cast<std::size_t>(baseline + r)], 0);
}

TEST_P(DeviceContextTest, TextIsDrawnInTheTextColourOverAnOpaqueCell) {
    Canvas canvas(100, 40, GetParam());
    DeviceContext& dc = canvas.dc();
    dc.selectFont(mono(-30 * kPx, 0, 700));
    dc.setTextColor(kInk);
    dc.setBackgroundColor(Qt::blue);
    dc.setBackgroundMode(BackgroundMode::Opaque);
    const QSize extent = dc.textExtent(QStringLiteral("HH"));
    // With right alignment x is the right edge of the text, so the cell runs from 90 minus the
    // text's width up to 90.
    dc.drawText(90 * kPx, 0, QStringLiteral("HH"), TextAlign::Right);
    const QImage& image = canvas.image();
    const int r = canvas.ratio();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y) == kInk;
    // Only pixels of exactly the text colour count, not smoothed edges blended with the
    // background. The bound grows with the square of the ratio, from 20 to 80, as the area of the
    // letters does.
    EXPECT_GT(ink, 20 * r * r);
    // The cell is filled from its left edge up to x = 90, where the right-aligned text ends.
    const int left = 90 - extent.width() / kPx;
    EXPECT_EQ(image.pixelColor(left * r, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(90 * r - 1, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(90 * r, 0), kPaper);
    EXPECT_EQ(image.pixelColor(left * r - 1, 0), kPaper);
}

TEST(DeviceContextFonts, SizesAreLogicalUnitsAndFixedPitchRunsAdvanceByWholePixels) {
    struct Case {
        int height;
        int dpi;
    };
    for (const Case& c : {Case{-240, 96}, Case{-240, 192}, Case{-200, 1200}, Case{270, 96}}) {
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        // Qt stores the resolution in whole dots per metre. 96 dots per inch are 3779.5 per metre,
        // stored as 3780, and the context must round that back to 96.
        image.setDotsPerMeterX(static_cast<int>(c.dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(c.dpi / 0.0254 + 0.5));
        DeviceContext dc(image);
        ASSERT_EQ(dc.pixelsPerInchY(), c.dpi);
        dc.setMapping(1440, 1440, c.dpi, -c.dpi);
        dc.selectFont(mono(c.height, 0, 0));
        const TextMetrics metrics = dc.textMetrics();
        // The cell height includes the internal leading; without it the em remains, which is what
        // a negative height asks for.
        const int em = metrics.height - metrics.internalLeading;
        const int wanted = c.height < 0 ? -c.height : metrics.height;
        // Within a pixel of the size asked for, whatever the resolution.
        if (c.height < 0)
            EXPECT_NEAR(em, wanted, 1440 / c.dpi + 1) << c.dpi;
        else
            EXPECT_NEAR(metrics.height, c.height, 2 * 1440 / c.dpi + 1) << c.dpi;
        const QSize one = dc.textExtent(QStringLiteral("W"));
        const QSize many = dc.textExtent(QString(100, QLatin1Char('W')));
        // The tolerance is half a pixel for each of the 100 characters: at 96 dots per inch, 100 *
        // 15 / 2 = 750 units, plus 1 for rounding.
        EXPECT_NEAR(many.width(), 100 * one.width(), 100 * 1440 / c.dpi / 2 + 1) << c.dpi;
        EXPECT_EQ(one.height(), metrics.height);
    }
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    DeviceContext dc(image);
    dc.setMapping(1440, 1440, 96, -96);
    dc.selectFont(mono(-240, 0, 0));
    const int w = dc.textExtent(QStringLiteral("W")).width();
    // One character is a whole number of pixels wide, so a run of 80 is exactly 80 times as wide,
    // with no fraction adding up. W and x may be mixed because the face has one width for all
    // letters.
    EXPECT_EQ(w % kPx, 0);
    EXPECT_EQ(dc.textExtent(QString(80, QLatin1Char('x'))).width(), 80 * w);
    // A width asked for stretches the face.
    dc.selectFont(mono(-240, 2 * w, 0));
    EXPECT_NEAR(dc.textMetrics().averageCharWidth, 2 * w, 2 * kPx);
}

TEST_P(DeviceContextTest, TheDiagonalCrossHatchLeavesItsGapsAloneInTransparentMode) {
    Canvas canvas(64, 32, GetParam());
    DeviceContext& dc = canvas.dc();
    // Blue lies under the whole canvas, so in the transparent upper half the gaps show it, while
    // the opaque lower half must cover it with green.
    dc.fillRect(0, 0, 64 * kPx, -32 * kPx, Brush{Qt::blue});
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.fillRect(0, 0, 64 * kPx, -16 * kPx, Brush{kInk, Brush::Style::DiagonalCross});
    dc.setBackgroundMode(BackgroundMode::Opaque);
    dc.setBackgroundColor(Qt::green);
    dc.fillRect(0, -16 * kPx, 64 * kPx, -32 * kPx, Brush{kInk, Brush::Style::DiagonalCross});
    const QImage& image = canvas.image();
    const int r = canvas.ratio();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // The two diagonals repeat every 8 device pixels: (3, 5) is on a line because the sum
            // is 8, (5, 13) because the difference is -8, and (1, 2) is in a gap. Adding 64, a
            // multiple of 8, changes no result and keeps the difference positive.
            const bool onLine = (x + y) % 8 == 0 || (x - y + 64) % 8 == 0;
            const QColor gap = y < 16 ? QColor(Qt::blue) : QColor(Qt::green);
            ASSERT_EQ(image.pixelColor(x * r, y * r), onLine ? kInk : gap) << x << "," << y;
        }
}

TEST_P(DeviceContextTest, InvertingTwiceRestoresAndFramesStayInsideTheirRectangle) {
    Canvas canvas(30, 30, GetParam());
    DeviceContext& dc = canvas.dc();
    dc.fillRect(0, 0, 30 * kPx, -30 * kPx, Brush{QColor(10, 100, 250)});
    // Inverting takes each channel from 255, so (10, 100, 250) becomes (245, 155, 5). The next
    // rectangle starts exactly where this one ends, so an edge too far on either side would spoil
    // a checked pixel.
    dc.invertRect(0, 0, 10 * kPx, -10 * kPx);
    dc.invertRect(10 * kPx, 0, 20 * kPx, -10 * kPx);
    dc.invertRect(10 * kPx, 0, 20 * kPx, -10 * kPx);
    // The far edges are left out as in a fill, so the frame's last column and last row are both
    // 24.
    dc.frameRect(5 * kPx, -15 * kPx, 25 * kPx, -25 * kPx, Brush{kInk});
    const QImage& image = canvas.image();
    const int r = canvas.ratio();
    const auto at = [&](int x, int y) { return image.pixelColor(x * r, y * r); };
    EXPECT_EQ(at(3, 3), QColor(245, 155, 5));
    EXPECT_EQ(image.pixelColor(10 * r - 1, 10 * r - 1), QColor(245, 155, 5));
    EXPECT_EQ(at(15, 3), QColor(10, 100, 250));
    for (int i = 5; i < 25; ++i) {
        EXPECT_EQ(at(i, 15), kInk);
        EXPECT_EQ(image.pixelColor(i * r, 25 * r - 1), kInk);
        // Walks down the left side from row 15 to row 24. The frame is 20 columns wide but only 10
        // rows high, so from i = 15 on the row stays at 24.
        EXPECT_EQ(at(5, i - 5 + 15 > 24 ? 24 : i - 5 + 15), kInk);
    }
    EXPECT_EQ(image.pixelColor(25 * r - 1, 20 * r), kInk);
    EXPECT_EQ(at(25, 20), QColor(10, 100, 250));
    EXPECT_EQ(at(6, 16), QColor(10, 100, 250));
    EXPECT_EQ(image.pixelColor(5 * r + r, 16 * r), QColor(10, 100, 250)); // one device pixel wide
}

} // namespace
} // namespace znl
