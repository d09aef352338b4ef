// The layout of logical pages on a sheet.
#include "viewer/print/page_layout.h"

#include <algorithm>
#include <cmath>

namespace znl {

namespace {

/// Hundredths of an inch in logical units.
int fromHundredths(int unitsPerInch, int hundredths) {
    // Adding 0.5 before floor rounds to the nearest unit: 96 units per inch and 20 hundredths give
    // 19.2, stored as 19. The product is formed in double, so it cannot overflow an int.
    return static_cast<int>(std::floor(static_cast<double>(unitsPerInch) * hundredths / 100.0 + 0.5));
}

// The length of each of two pages with one gap between them: 1000 with a gap of 50 gives 475. An
// odd remainder is dropped, and a gap wider than the length gives 0.
int halved(int length, int gap) { return std::max(0, (length - gap) / 2); }

} // namespace

PageSettings PageSettings::fromProfile(const Profile& profile) {
    PageSettings settings;
    settings.mode = profile.oneUp() ? 0 : profile.twoUp() ? 1 : 2;
    settings.xGap = profile.xGap();
    settings.yGap = profile.yGap();
    settings.leftMargin = profile.leftMargin();
    settings.topMargin = profile.topMargin();
    settings.rightMargin = profile.rightMargin();
    settings.bottomMargin = profile.bottomMargin();
    return settings;
}

// Horizontal distances scale with the X resolution and vertical ones with Y, since the two may
// differ. Modes other than 1 and 2 keep the full printable area as one page and ignore the gaps.
PageLayout computePageLayout(const PageSettings& settings, int sheetWidth, int sheetHeight, int unitsPerInchX,
                             int unitsPerInchY) {
    const int gapX = fromHundredths(unitsPerInchX, settings.xGap);
    const int gapY = fromHundredths(unitsPerInchY, settings.yGap);
    PageLayout layout;
    layout.mode = settings.mode;
    layout.leftMargin = fromHundredths(unitsPerInchX, settings.leftMargin);
    layout.topMargin = fromHundredths(unitsPerInchY, settings.topMargin);
    const int rightMargin = fromHundredths(unitsPerInchX, settings.rightMargin);
    const int bottomMargin = fromHundredths(unitsPerInchY, settings.bottomMargin);
    layout.printableWidth = std::max(0, sheetWidth - layout.leftMargin - rightMargin);
    layout.printableHeight = std::max(0, sheetHeight - layout.topMargin - bottomMargin);
    layout.pageWidth = layout.printableWidth;
    layout.pageHeight = layout.printableHeight;
    if (settings.mode == 1) {
        layout.pagesPerSheet = 2;
        // Two pages divide the longer side; a square area counts as not wider and is stacked.
        layout.sideBySide = layout.printableWidth > layout.printableHeight;
        if (layout.sideBySide) {
            layout.pageWidth = halved(layout.printableWidth, gapX);
            // The step covers the page and the gap. A printable width of 1000 with a gap of 50
            // gives pages of 475 and a step of 525, so the second page ends at 1000.
            layout.columnStep = layout.pageWidth + gapX;
        } else {
            layout.pageHeight = halved(layout.printableHeight, gapY);
            layout.rowStep = -(layout.pageHeight + gapY);
        }
    } else if (settings.mode == 2) {
        layout.pagesPerSheet = 4;
        layout.pageWidth = halved(layout.printableWidth, gapX);
        layout.columnStep = layout.pageWidth + gapX;
        layout.pageHeight = halved(layout.printableHeight, gapY);
        layout.rowStep = -(layout.pageHeight + gapY);
    }
    return layout;
}

// Pages run left to right, then down: with four per sheet, page 7 is odd and (7 - 1) % 4 is 2, so
// it lies lower left. Parity alone can pick the side because sheets with several pages hold an
// even number of them. The top margin is subtracted because y grows upwards.
QPoint PageLayout::pageOrigin(int page) const {
    const bool even = page % 2 == 0;
    const bool lowerHalf = (page - 1) % pagesPerSheet >= 2;
    const bool right = (mode == 2 && even) || (mode == 1 && sideBySide && even);
    const bool lower = (mode == 2 && lowerHalf) || (mode == 1 && !sideBySide && even);
    return QPoint(leftMargin + (right ? columnStep : 0), (lower ? rowStep : 0) - topMargin);
}

std::string PageLayout::name() const {
    // Orientation follows the printable area, not the sheet, so uneven margins can change it;
    // equal sides count as portrait.
    std::string text = printableHeight < printableWidth ? "LANDSCAPE " : "PORTRAIT ";
    text += mode == 0 ? "1 Up" : mode == 1 ? "2 Up" : "4 Up";
    return text;
}

} // namespace znl
