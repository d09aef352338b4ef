// Logical pages on a sheet: sizes, steps, positions and the layout's name, in 32 bits.
#include "viewer/print/page_layout.h"

#include <gtest/gtest.h>

namespace znl {
namespace {

// An A4 sheet at 1440 units per inch; margins 0.2 inch (288), gaps 0.5 inch (720).
constexpr int kWidth = 11906;
constexpr int kHeight = 16838;

TEST(PageLayout, SplitsThePrintableAreaForOneTwoAndFourPages) {
    struct Case {
        int mode, sheetWidth, sheetHeight, unitsPerInch;
        int pageWidth, pageHeight, columnStep, rowStep, perSheet;
        const char* name;
    };
    // On A4 the margins leave 11906 - 576 = 11330 by 16838 - 576 = 16262. Stacking two pages gives
    // (16262 - 720) / 2 = 7771 each, and the step adds the gap back: 7771 + 720 = 8491. Row steps
    // are negative because y falls going down the sheet. A step of 0 means there is no second
    // column or row.
    const Case cases[] = {
        {0, kWidth, kHeight, 1440, 11330, 16262, 0, 0, 1, "PORTRAIT 1 Up"},
        {1, kWidth, kHeight, 1440, 11330, 7771, 0, -8491, 2, "PORTRAIT 2 Up"},
        {1, kHeight, kWidth, 1440, 7771, 11330, 8491, 0, 2, "LANDSCAPE 2 Up"},
        {2, kWidth, kHeight, 1440, 5305, 7771, 6025, -8491, 4, "PORTRAIT 4 Up"},
        // Scaled to small print: past 16 bits, and still exact.
        {1, 42084, 29764, 3600, 19422, 28324, 21222, 0, 2, "LANDSCAPE 2 Up"},
        {2, 29764, 60000, 3600, 13262, 28380, 15062, -30180, 4, "PORTRAIT 4 Up"},
        // Margins wider than the sheet leave nothing, not a negative size.
        {2, 500, 500, 1440, 0, 0, 720, -720, 4, "PORTRAIT 4 Up"},
    };
    for (const Case& c : cases) {
        PageSettings settings;
        settings.mode = c.mode;
        // The mode does not say which way two pages are split: a sheet taller than wide stacks
        // them, a wider one sets them side by side, and the name follows the same choice.
        const PageLayout layout = computePageLayout(settings, c.sheetWidth, c.sheetHeight, c.unitsPerInch, c.unitsPerInch);
        EXPECT_EQ(layout.pageWidth, c.pageWidth) << c.name << " " << c.sheetWidth;
        EXPECT_EQ(layout.pageHeight, c.pageHeight) << c.name << " " << c.sheetWidth;
        EXPECT_EQ(layout.columnStep, c.columnStep) << c.name << " " << c.sheetWidth;
        EXPECT_EQ(layout.rowStep, c.rowStep) << c.name << " " << c.sheetWidth;
        EXPECT_EQ(layout.pagesPerSheet, c.perSheet) << c.name;
        EXPECT_EQ(layout.name(), c.name);
    }
}

TEST(PageLayout, PagesTakeTheirPlacesOnEachSheetInReadingOrder) {
    PageSettings settings;
    settings.mode = 2;
    const PageLayout four = computePageLayout(settings, kWidth, kHeight, 1440, 1440);
    // The first origin is the margin itself, 288 in from the left and 288 down, so y is -288.
    EXPECT_EQ(four.pageOrigin(1), QPoint(288, -288));
    EXPECT_EQ(four.pageOrigin(2), QPoint(288 + 6025, -288));
    EXPECT_EQ(four.pageOrigin(3), QPoint(288, -288 - 8491));
    EXPECT_EQ(four.pageOrigin(4), QPoint(288 + 6025, -288 - 8491));
    // Page numbers run through the whole job, so page 5 at four per sheet takes the first place
    // again.
    EXPECT_EQ(four.pageOrigin(5), four.pageOrigin(1));
    EXPECT_TRUE(four.firstOfSheet(5) && four.lastOfSheet(8) && !four.lastOfSheet(6));

    settings.mode = 1;
    const PageLayout stacked = computePageLayout(settings, kWidth, kHeight, 1440, 1440);
    EXPECT_EQ(stacked.pageOrigin(2), QPoint(288, -288 - 8491));
    // With the sheet turned, the same mode moves page 2 along x only, and page 3 opens the next
    // sheet.
    const PageLayout beside = computePageLayout(settings, kHeight, kWidth, 1440, 1440);
    EXPECT_EQ(beside.pageOrigin(2), QPoint(288 + 8491, -288));
    EXPECT_EQ(beside.pageOrigin(3), QPoint(288, -288));
}

} // namespace
} // namespace znl
