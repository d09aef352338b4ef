// The display style: colours to and from the profile, pens and brush following their colours, the
// font and its character cell measured on a device.
#include "tests/settings/profile_fixture.h"
#include "tests/views/image_view.h"
#include "viewer/views/view_style.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace znl {
namespace {

using testing::ImageView;
using Color = ViewStyle::Color;

// Sets, saves and reloads the colours of a ViewStyle, then has an ImageView measure its font.
// Colours pass from one style through the profile into a second one, and pens and brush are read
// from the style itself to see that they change along with them. The character cell stays at one
// unit by one until a view's measure() has run, so the font tests store a font if they need one,
// build the view, measure, and only then read sizes. Sizes are in logical units of 1/1440 inch,
// not pixels.
class ViewStyleTest : public testing::ProfileTest {};

TEST_F(ViewStyleTest, StartsWithTheDefaultColoursAndAOneUnitCell) {
    const ViewStyle style;
    EXPECT_EQ(style.charWidth(), 1);
    EXPECT_EQ(style.lineHeight(), 1);
    EXPECT_EQ(style.color(Color::NormalText), rgb(0, 0, 128));
    EXPECT_EQ(style.color(Color::BlockedHiddenText), rgb(130, 130, 130));
    EXPECT_EQ(style.color(Color::BlockedHiddenLineNumber), rgb(255, 0, 128));
    EXPECT_EQ(style.hiddenHatchBrush().color, QColor(192, 192, 192));
    EXPECT_EQ(style.hiddenHatchBrush().style, Brush::Style::DiagonalCross);
}

TEST_F(ViewStyleTest, SavedColoursLoadBackAllFifteenIncludingTheBlockedHiddenBackground) {
    ViewStyle saved;
    // Gives each index its own triple, so two swapped entries would show up; the highest index,
    // 14, gives (140, 241, 42), still within a byte per channel.
    for (int i = 0; i < ViewStyle::kColorCount; ++i)
        saved.setColor(static_cast<Color>(i), rgb(i * 10, 255 - i, i * 3));
    saved.setUseBackgroundColors(true);
    ASSERT_TRUE(saved.saveColors(profile));
    // This is the triple of index 3: 3 * 10, 255 - 3 and 3 * 3. It pins the key's name and the
    // decimal text format, which a plain round trip would not notice.
    EXPECT_EQ(stored("COLOR", "BlockedHiddenBackgroundText"), "30,252,9");

    ViewStyle loaded;
    loaded.loadColors(profile);
    for (int i = 0; i < ViewStyle::kColorCount; ++i)
        EXPECT_EQ(loaded.color(static_cast<Color>(i)), rgb(i * 10, 255 - i, i * 3)) << i;
    EXPECT_TRUE(loaded.useBackgroundColors());
}

TEST_F(ViewStyleTest, AnEntryWithoutThreeNumbersTakesTheDefaultOfItsKey) {
    // Two numbers are not enough, and the entry is dropped as a whole: none of 10 and 20 turns up
    // in the colour expected below.
    ASSERT_TRUE(store("COLOR", "CommentText", "10,20"));
    ASSERT_TRUE(store("COLOR", "NormalText", "1,2,3"));
    ViewStyle style;
    style.loadColors(profile);
    EXPECT_EQ(style.color(Color::CommentText), rgb(0, 128, 128));
    EXPECT_EQ(style.color(Color::NormalText), rgb(1, 2, 3));
    // Loading has to renew the pens too, not just the colour table.
    EXPECT_EQ(style.normalTextPen().color, QColor(1, 2, 3));
}

TEST_F(ViewStyleTest, EachPenAndTheHatchFollowTheColourTheyAreMadeFrom) {
    ViewStyle style;
    struct Case {
        Color color;
        // A reference, so that the check after setColor reads the style's own pen and not a copy
        // taken when the table was built.
        const Pen& pen;
    };
    for (const Case& c : {Case{Color::SpecialText, style.specialPen()}, Case{Color::HiddenText, style.hiddenPen()},
                          Case{Color::NormalText, style.normalTextPen()},
                          Case{Color::BlockedNormalText, style.blockedTextPen()},
                          Case{Color::NormalLineNumber, style.lineNumberPen()}}) {
        style.setColor(c.color, rgb(1, 2, 3));
        EXPECT_EQ(c.pen.color, QColor(1, 2, 3)) << static_cast<int>(c.color);
        EXPECT_EQ(c.pen.width, 1);
    }
    EXPECT_EQ(style.hiddenHatchBrush().color, QColor(1, 2, 3));
}

TEST_F(ViewStyleTest, WithoutAStoredFontTheSystemFixedFontIsMeasured) {
    ViewStyle style;
    ImageView view(style, profile, 10, 10, 1);
    view.measure();
    EXPECT_TRUE(style.font().useBaseFont);
    // Whichever face the machine's "monospace" names, the one taken is fixed-pitch.
    EXPECT_TRUE(QFontInfo(style.font().baseFont).fixedPitch()) << qPrintable(style.font().baseFont.family());
    EXPECT_TRUE(style.fixedPitch());
    // An unmeasured style would still say 1; more than 15 means wider than one pixel.
    EXPECT_GT(style.charWidth(), 15);
    EXPECT_GT(style.lineHeight(), style.charWidth());
    // Whole pixels on a 96-dpi device: 15 logical units each.
    EXPECT_EQ(style.charWidth() % 15, 0);
}

TEST_F(ViewStyleTest, AFixedPitchFaceIsFoundWhenTheDesktopNamesAProportionalOne) {
    // A proportional face, a name that matches no face, and a face that is already fixed-pitch.
    for (const char* preferred : {"DejaVu Sans", "No Such Face Anywhere", "DejaVu Sans Mono"}) {
        QFont asked{QString::fromLatin1(preferred)};
        asked.setPointSize(11);
        const QFont found = fixedPitchFont(asked);
        const QFontInfo info(found);
        EXPECT_TRUE(info.fixedPitch()) << preferred << " gave " << qPrintable(info.family());
        // Compares real glyph widths, as the flag QFontInfo reports is only the font's own claim.
        EXPECT_EQ(QFontMetricsF(found).horizontalAdvance('W'), QFontMetricsF(found).horizontalAdvance('i')) << preferred;
        EXPECT_EQ(found.pointSize(), 11) << preferred;
    }
    EXPECT_EQ(fixedPitchFont(QFont("DejaVu Sans Mono")).family(), "DejaVu Sans Mono") << "a fixed face is kept";
}

TEST_F(ViewStyleTest, AStoredFontIsMadeInLogicalUnitsAndAProportionalOneIsAccepted) {
    struct Case {
        const char* face;
        bool fixed;
    };
    for (const Case& c : {Case{"DejaVu Sans Mono", true}, Case{"DejaVu Sans", false}}) {
        ASSERT_TRUE(profile.saveFont(LogicalFont{-360, 0, 700, false, c.face}));
        ViewStyle style;
        ImageView view(style, profile, 10, 10, 1);
        view.measure();
        EXPECT_EQ(style.font().height, -360);
        EXPECT_EQ(style.font().weight, 700);
        EXPECT_EQ(style.font().face, QString::fromUtf8(c.face));
        EXPECT_EQ(style.fixedPitch(), c.fixed) << c.face;
        // A quarter-inch em: its cell is a bit higher.
        EXPECT_GE(style.lineHeight(), 360) << c.face;
        // The upper limit is 540 units; at 15 units to the pixel the line must be 24 to 36 pixels
        // high.
        EXPECT_LE(style.lineHeight(), 360 * 3 / 2) << c.face;
    }
}

} // namespace
} // namespace znl
