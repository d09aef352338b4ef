// The painting primitives of views and printed pages.
#include "viewer/views/painting.h"

#include "platform/gui/device_context.h"
#include "platform/gui/qt_text.h"
#include "preprocess/blocks.h"
#include "viewer/views/device_view.h"
#include "viewer/views/view_style.h"

namespace znl {

namespace {

using Color = ViewStyle::Color;

/// The first row of the colour table that matches: a hidden line takes the hidden colour even
/// inside a comment, and a character that is not printable the special colour even when blocked.
Color textColorOf(const TextState& state) {
    if (state.hidden)
        return state.blocked ? Color::BlockedHiddenText : Color::HiddenText;
    // Tested before printability, so a character that is not printable keeps the comment colour
    // inside a comment.
    if (state.comment)
        return state.blocked ? Color::BlockedCommentText : Color::CommentText;
    if (!state.printable)
        return Color::SpecialText;
    return state.blocked ? Color::BlockedNormalText : Color::NormalText;
}

Color lineNumberColorOf(bool hidden, bool blocked) {
    if (blocked)
        return hidden ? Color::BlockedHiddenLineNumber : Color::BlockedNormalLineNumber;
    return hidden ? Color::HiddenLineNumber : Color::NormalLineNumber;
}

Color backgroundColorOf(bool hidden, bool blocked) {
    if (blocked)
        return hidden ? Color::BlockedHiddenBackground : Color::BlockedNormalBackground;
    return hidden ? Color::HiddenBackground : Color::NormalBackground;
}

const QColor kBlack(0, 0, 0);

} // namespace

void drawTextRun(const DeviceView& view, DeviceContext& dc, std::string_view text, const TextState& state,
                 int x, int y) {
    const QColor color = view.blackAndWhite() ? kBlack : view.style().qcolor(textColorOf(state));
    const QColor previous = dc.setTextColor(color);
    dc.drawText(x, y, fromWindows1252(text));
    dc.setTextColor(previous);
}

void drawTabMark(const DeviceView& view, DeviceContext& dc, std::uint32_t kind, bool hidden, int x, int y) {
    // Layout cells of other kinds are passed in too, so the range is checked before the cast to
    // TabMark: 3 and 8 draw nothing.
    if (kind < static_cast<std::uint32_t>(TabMark::OneCell) || kind > static_cast<std::uint32_t>(TabMark::Last))
        return;
    const ViewStyle& style = view.style();
    const Pen pen = view.blackAndWhite() ? Pen{kBlack, 1} : hidden ? style.hiddenPen() : style.specialPen();
    const Pen previous = dc.selectPen(pen);
    // One device pixel in logical units, which keeps the box just inside its cell at the view's
    // scale.
    const int px = view.toLogicalX(1);
    const int py = view.toLogicalY(1);
    const int left1 = x + px;
    const int left2 = x + 2 * px;
    const int right = x + style.charWidth() - px;
    const int top = y - py;
    // Logical y falls down the page. With y = 0, a line height of 16 and a pixel of 1, top is -1
    // and bottom is -15.
    const int bottom = y - style.lineHeight() + py;
    switch (static_cast<TabMark>(kind)) {
    case TabMark::OneCell:
        dc.moveTo(left1, top);
        dc.lineTo(right, top);
        dc.lineTo(right, bottom);
        dc.lineTo(left1, bottom);
        dc.lineTo(left1, top);
        break;
    case TabMark::First:
        // Open on the right, where the next cell goes on. Middle cells add just the top and bottom
        // edges, and the last cell closes the box on its right.
        dc.moveTo(right - px, top);
        dc.lineTo(left1, top);
        dc.lineTo(left1, bottom);
        dc.lineTo(right, bottom);
        break;
    case TabMark::Middle:
        dc.moveTo(left2, top);
        dc.lineTo(right, top);
        dc.moveTo(left2, bottom);
        dc.lineTo(right, bottom);
        break;
    case TabMark::Last:
        dc.moveTo(left2, top);
        dc.lineTo(right, top);
        dc.lineTo(right, bottom);
        dc.lineTo(left1, bottom);
        break;
    }
    dc.selectPen(previous);
}

void drawLineBackground(const DeviceView& view, DeviceContext& dc, bool hidden, bool blocked, int left,
                        int top, int right, int bottom) {
    // Tested before black and white, so a hatched hidden line keeps its hatch there too. The hatch
    // is the same whether or not the line is blocked.
    if (view.hatchHidden() && hidden) {
        dc.fillRect(left, top, right, bottom, view.style().hiddenHatchBrush());
        return;
    }
    if (view.blackAndWhite())
        return;
    const QColor previous = dc.setBackgroundColor(view.style().qcolor(backgroundColorOf(hidden, blocked)));
    dc.fillBackground(left, top, right, bottom);
    dc.setBackgroundColor(previous);
}

void drawLineNumber(const DeviceView& view, DeviceContext& dc, std::uint32_t number, bool hidden,
                    bool blocked, int x, int y) {
    const QColor color = view.blackAndWhite() ? kBlack : view.style().qcolor(lineNumberColorOf(hidden, blocked));
    const QColor previous = dc.setTextColor(color);
    dc.drawText(x, y, QString::number(number), TextAlign::Right);
    dc.setTextColor(previous);
}

void drawNestingOutlines(const DeviceView& view, DeviceContext& dc, const NestingCell* cells,
                         std::uint32_t count, const Block* selected, bool active, int xStart, int yTop,
                         int xRight) {
    if (!cells || count == 0)
        return;
    const ViewStyle& style = view.style();
    const Pen black{kBlack, 1};
    const Pen normal = view.blackAndWhite() ? black : style.normalTextPen();
    const Pen chosen = view.blackAndWhite() ? black : style.blockedTextPen();
    const Pen previous = dc.pen();
    const int height = style.lineHeight();
    // The height at which outlines begin or end and ticks are drawn. A line height of 16 with a
    // pixel of 1 gives 7 below the row's top.
    const int mid = height / 2 - view.toLogicalY(1);
    const bool continuation = xRight <= 0;
    int x = xStart;
    int firstTick = -1;
    int selectedTick = -1;
    const auto line = [&dc](const Pen& pen, int x0, int y0, int x1, int y1) {
        dc.selectPen(pen);
        dc.moveTo(x0, y0);
        dc.lineTo(x1, y1);
    };
    for (std::uint32_t i = 0; i < count && cells[i].kind != NEST_NONE; ++i) {
        const NestingCell& cell = cells[i];
        // A cell can name two blocks, and either may be the selected one. Where one block ends and
        // another starts in the same cell, the upper half takes its pen from the ending block and
        // the lower half from the starting one.
        const bool selectedA = active && selected && cell.block == selected;
        const bool selectedB = active && selected && cell.endingBlock == selected;
        const bool upperSelected = cell.kind == NEST_END_START ? selectedB : selectedA;
        // A block that starts here has no upper half, as its outline begins at the middle. On a
        // continuation row it is already open and gets its full height, while a block that ended
        // has nothing left to draw.
        if (!(continuation ? cell.kind == NEST_END : cell.kind == NEST_START))
            line(upperSelected ? chosen : normal, x, yTop, x, yTop - mid);
        if (cell.kind != NEST_END)
            line(selectedA ? chosen : normal, x, yTop - mid, x, yTop - height);
        // Cells that merely pass through get no tick. The outermost start or end is kept in
        // firstTick, unless the selected block was met first; then firstTick stays -1 and the
        // whole tick takes the selected pen.
        if (cell.kind != NEST_INSIDE && !continuation) {
            if (selectedA || selectedB)
                selectedTick = x;
            if (firstTick < 0 && selectedTick < 0)
                firstTick = x;
        }
        // Passing cells advance x as well, so a nesting level keeps its column from row to row.
        x += view.nestingStep();
    }
    // Drawn after the outlines, in up to two pieces. With ticks at 0 and 10, the selected block at
    // 10 and xRight at 40, the normal pen draws 0 to 10 and the selected pen 10 to 40. With no
    // selection the normal pen draws 0 to 40.
    if (firstTick >= 0)
        line(normal, firstTick, yTop - mid, selectedTick >= 0 ? selectedTick : xRight, yTop - mid);
    if (selectedTick >= 0)
        line(chosen, selectedTick, yTop - mid, xRight, yTop - mid);
    dc.selectPen(previous);
}

} // namespace znl
