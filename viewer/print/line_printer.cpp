// The rows of a printed line.
#include "viewer/print/line_printer.h"

#include "document/viewed_document.h"
#include "platform/gui/device_context.h"
#include "text/layout.h"
#include "viewer/print/print_view.h"
#include "viewer/views/painting.h"
#include "viewer/views/view_style.h"

#include <string_view>

namespace znl {

// Draws one line as a series of rows, cutting it where the next cell would cross the page width.
// The caller hands over the cells with beginLine, then calls printRow for as long as
// continuation() is true; position_, the comment state and the pending run carry over between
// those rows. Text runs are gathered cell by cell and drawn in one piece by flushRun, which comes
// before other cells are drawn and before a row ends. Character width and line height are copied
// here, so the view must be measured and scaled beforehand.
LinePrinter::LinePrinter(PrintView& view, DeviceContext& dc, VIEWED_DOCUMENT& document, int pageWidth,
                         bool colorDevice)
    : view_(view), dc_(dc), document_(document), pageWidth_(pageWidth),
      colorDevice_(colorDevice && !view.blackAndWhite()), charWidth_(view.style().charWidth()),
      lineHeight_(view.style().lineHeight()) {}

void LinePrinter::beginLine(const LayoutRow* row) {
    row_ = row;
    position_ = 0;
    continuation_ = false;
    run_ = PendingRun{};
}

// With 6 cells of a 10-character run placed, this draws 6, moves the text pointer on by 6 and
// leaves 4 pending for the next row. A run with nothing remaining is cleared.
void LinePrinter::flushRun(bool hidden, int y) {
    if (run_.collected > 0) {
        drawTextRun(view_, dc_, std::string_view(run_.text, static_cast<std::size_t>(run_.collected)),
                    TextState{true, run_.comment, hidden, false}, run_.x, y);
        run_.text += run_.collected;
        run_.remaining -= run_.collected;
    }
    run_.collected = 0;
    if (run_.remaining <= 0)
        run_ = PendingRun{};
}

void LinePrinter::printRow(int x, int y, std::uint32_t line, std::uint32_t number, bool hidden) {
    const bool firstRow = !continuation_;
    // Reset on the first row alone, so a comment that wraps keeps its look on the following rows.
    if (firstRow)
        inComment_ = false;
    const bool strike = view_.hatchHidden() && hidden;
    if (view_.style().useBackgroundColors() || strike) {
        if (colorDevice_) {
            drawLineBackground(view_, dc_, hidden, false, x, y, x + pageWidth_, y - lineHeight_);
        } else if (strike) {
            // Without colour, a hidden line is struck through at half height instead. Since y
            // grows upwards, the middle of the row lies below y, at a smaller value.
            const Pen previous = dc_.selectPen(Pen{Qt::black, 1});
            dc_.moveTo(x, y - lineHeight_ / 2);
            dc_.lineTo(x + pageWidth_, y - lineHeight_ / 2);
            dc_.selectPen(previous);
        }
    }
    // The number area is skipped on continuation rows too, which keeps the wrapped text aligned
    // under the first row.
    x += view_.lineNumberAreaWidth;
    if (firstRow && view_.lineNumberAreaWidth > 0)
        drawLineNumber(view_, dc_, number, hidden, false, x - view_.gapWidth(), y);
    if (view_.nestingAreaWidth > 0) {
        const NestingCell* cells = nullptr;
        const std::uint32_t count = document_.nestingCells(line, &cells);
        drawNestingOutlines(view_, dc_, cells, count, nullptr, false, x, y,
                            firstRow ? x + view_.nestingAreaWidth : 0);
    }
    // The old value was needed for firstRow; from here on only a cut at the page edge sets it
    // again.
    continuation_ = false;
    x += view_.nestingAreaWidth;
    if (!row_) {
        drawTextRun(view_, dc_, "~", TextState{false, false, hidden, false}, x, y);
        return;
    }
    if (run_.remaining > 0)
        run_.x = x; // the rest of a run cut at the end of the previous row
    const bool showTabs = document_.showTabs();
    // At least one cell goes on every row, so that a page narrower than a cell cannot keep
    // asking for more rows; the page loop refuses such pages before it prints.
    for (int placed = 0;; ++placed) {
        const LAYOUT_CELL& cell = row_->cells[position_];
        // The end is tested before the width, so a line that exactly fills the row does not ask
        // for an empty one. The kEnd cell is also what stops position_ from running past the
        // cells.
        if (cell.kind == LAYOUT_CELL::kEnd) {
            flushRun(hidden, y);
            return;
        }
        // With a page width of 100, cells of 10 and no side areas, cells go at x 0 to 90; at 100
        // the sum is 110 and the row ends after ten cells.
        if (placed > 0 && x + charWidth_ > pageWidth_) {
            flushRun(hidden, y);
            continuation_ = true;
            return;
        }
        // The mark is applied before drawing: the cell with the start mark already counts as
        // comment, the one with the end mark no longer does.
        if (cell.commentMark == LAYOUT_CELL::kCommentStart)
            inComment_ = true;
        else if (cell.commentMark == LAYOUT_CELL::kCommentEnd)
            inComment_ = false;
        const TextState state{true, inComment_, hidden, false};
        switch (cell.kind) {
        case LAYOUT_CELL::kRun:
            flushRun(hidden, y);
            // Collected starts at 1 because this cell stands for the first character of the run;
            // the continuation cells add the others.
            run_ = PendingRun{x, cell.runText, static_cast<int>(cell.runLength), 1, inComment_};
            break;
        case LAYOUT_CELL::kRunContinuation:
            if (run_.remaining > 0)
                ++run_.collected;
            break;
        case LAYOUT_CELL::kCharacter:
        case LAYOUT_CELL::kControl:
            flushRun(hidden, y);
            drawTextRun(view_, dc_, std::string_view(&cell.character, 1),
                        TextState{cell.kind == LAYOUT_CELL::kCharacter, inComment_, hidden, false}, x, y);
            break;
        default: // the tab cells
            flushRun(hidden, y);
            if (showTabs)
                drawTabMark(view_, dc_, cell.kind, hidden, x, y);
            else
                drawTextRun(view_, dc_, " ", state, x, y);
            break;
        }
        x += charWidth_;
        ++position_;
    }
}

} // namespace znl
