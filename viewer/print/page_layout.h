// Where the logical pages of a sheet lie: margins, gaps and one, two or four pages per sheet.
#pragma once

#include "settings/profile.h"

#include <QPoint>

#include <string>

namespace znl {

/// The page set-up as the profile keeps it; distances in 1/100 inch.
struct PageSettings {
    int mode = 0; ///< 0 one logical page per sheet, 1 two, 2 four
    int xGap = 50;
    int yGap = 50;
    int leftMargin = 20;
    int topMargin = 20;
    int rightMargin = 20;
    int bottomMargin = 20;

    /// `1Up` gives mode 0, else `2Up` mode 1, else mode 2.
    static PageSettings fromProfile(const Profile& profile);
};

/// In logical units. Computed in 32 bits: scaled sheets run past 16 bits (2 up landscape at 132
/// characters is about 38,000 units wide, 4 up portrait about 56,000 high).
struct PageLayout {
    int mode = 0;
    int leftMargin = 0;
    int topMargin = 0;
    int pageWidth = 0;  ///< of one logical page
    int pageHeight = 0;
    int printableWidth = 0; ///< the sheet less its margins, 0 if the margins are wider
    int printableHeight = 0;
    int columnStep = 0; ///< from a left logical page to the right one
    int rowStep = 0;    ///< from an upper logical page to the lower one; negative (y grows upwards)
    int pagesPerSheet = 1;
    bool sideBySide = false; ///< two pages per sheet beside each other rather than stacked

    /// The origin (top left corner) of logical page `page` (from 1) on its sheet.
    QPoint pageOrigin(int page) const;
    bool firstOfSheet(int page) const { return (page - 1) % pagesPerSheet == 0; }
    bool lastOfSheet(int page) const { return page % pagesPerSheet == 0; }
    /// "LANDSCAPE " or "PORTRAIT " and "1 Up", "2 Up" or "4 Up".
    std::string name() const;
};

/// The layout of a sheet `sheetWidth` × `sheetHeight` logical units large at `unitsPerInchX` and
/// `unitsPerInchY` logical units per inch.
PageLayout computePageLayout(const PageSettings& settings, int sheetWidth, int sheetHeight, int unitsPerInchX,
                             int unitsPerInchY);

} // namespace znl
