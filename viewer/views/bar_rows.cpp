// The rows of a side bar: they follow the text pane's first line and the measured row height.
#include "viewer/views/bar_rows.h"

#include "document/viewed_document.h"
#include "viewer/views/painting.h"
#include "viewer/views/view_style.h"
#include "viewer/views/view_window_base.h"

#include <algorithm>

namespace znl {

std::vector<BarRow> barRows(const ViewWindowBase& view, VIEWED_DOCUMENT& document, const QRect& area) {
    const int height = view.lineHeightPixels();
    const int first = view.firstVisibleLine();
    const int count = document.file() ? document.file()->lineCount() : 0;
    const bool active = view.isActiveView();
    std::vector<BarRow> rows;
    // Both ends are inclusive, so partly covered rows count: with a height of 16, pixels 20 to 50
    // give rows 1 to 3. Rows past the last line are returned too, with `exists` false.
    for (int r = area.top() / height; r <= area.bottom() / height; ++r) {
        BarRow row;
        row.line = first + r;
        row.number = static_cast<std::uint32_t>(std::max(row.line, 0));
        row.exists = row.line <= count;
        row.top = r * height;
        row.y = -view.toLogicalY(row.top);
        // Converted from the pixel edge, not as `y` minus a logical height, so it equals the next
        // row's `y` and rounding leaves no gap.
        row.bottom = -view.toLogicalY(row.top + height);
        // `exists` comes first, so the document is not asked about lines beyond its count.
        row.hidden = row.exists && document.isLineHidden(row.number);
        row.blocked = row.exists && active && document.isLineInSelectedBlock(row.number);
        rows.push_back(row);
    }
    return rows;
}

void drawBarBackground(const ViewWindowBase& view, DeviceContext& dc, const BarRow& row, const QRect& area) {
    // QRect's `right()` is the last pixel inside, hence the + 1 for the outer edge.
    if (view.style().useBackgroundColors())
        drawLineBackground(view, dc, row.hidden, row.blocked, view.toLogicalX(area.left()), row.y,
                           view.toLogicalX(area.right() + 1), row.bottom);
}

} // namespace znl
