// What both side bars paint with: the rows of a repaint rectangle and the state of their lines.
#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

namespace znl {

class DeviceContext;
class ViewWindowBase;
class VIEWED_DOCUMENT;

/// One row of a side bar.
struct BarRow {
    int line;               ///< display line, from 1
    std::uint32_t number;   ///< the line as the document's operations take it
    bool exists;            ///< within the line count
    int top;                ///< pixels from the top of the bar
    int y;                  ///< logical y of the top edge
    int bottom;             ///< logical y of the bottom edge
    bool hidden;
    bool blocked;
};

/// The rows that `area` touches, for `document` as the view's current user.
std::vector<BarRow> barRows(const ViewWindowBase& view, VIEWED_DOCUMENT& document, const QRect& area);

/// The row's background across `area`, when the style asks for backgrounds.
void drawBarBackground(const ViewWindowBase& view, DeviceContext& dc, const BarRow& row, const QRect& area);

} // namespace znl
