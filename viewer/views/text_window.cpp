// The text pane: scroll ranges, painting of the cells of each row, and the input it forwards.
#include "viewer/views/text_window.h"

#include "platform/gui/device_context.h"
#include "preprocess/source_file.h"
#include "text/layout.h"
#include "viewer/document_layer/document_view.h"
#include "viewer/views/painting.h"
#include "viewer/views/view_style.h"
#include "viewer/views/view_window_base.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace znl {

namespace {
/// The logical y of the top of pixel row `top`, and the logical x of pixel column `left`:
/// cells are placed on whole pixels of the measured cell, so rows meet without gaps and columns
/// stay on the pixel grid at every resolution.
int logicalY(const ViewWindowBase& view, int top) { return -view.toLogicalY(top); }
int logicalX(const ViewWindowBase& view, int left) { return view.toLogicalX(left); }
} // namespace

// The pane starts with both bars always shown and their ranges empty, so that nothing can be
// scrolled until `recomputeRanges` has seen a document and a measured cell.
TextWindow::TextWindow(ViewWindowBase& view) : QAbstractScrollArea(&view), view_(view) {
    setObjectName("Zanola::TextWindow");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The pane moves when the thumb is let go, not while it is dragged.
    horizontalScrollBar()->setTracking(false);
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    // Qt does not clear the background under an opaque widget, so `paintEvent` must fill its whole
    // area before anything else; without that fill old pixels would stay behind.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

// The division drops a partly visible column: 805 pixels with a cell of 8 give 100. The lower
// bound of 1 keeps an unmeasured cell from dividing by zero; `pageLines` works alike.
int TextWindow::pageColumns() const { return viewport()->width() / std::max<int>(1, view_.charWidthPixels()); }
int TextWindow::pageLines() const { return viewport()->height() / std::max<int>(1, view_.lineHeightPixels()); }

// Without a document both counts stay 0, so the ranges collapse to 0 and the bars return to the
// start.
void TextWindow::recomputeRanges() {
    int lines = 0, widest = 0;
    if (DocumentView* document = view_.hasDocument() ? view_.useDocument() : nullptr)
        if (TEXT_FILE* text = document->document().file()) {
            lines = text->lineCount();
            widest = text->maximumWidth();
        }
    // Without a measured cell no page size can be worked out, so the previous ranges stay as they
    // are.
    if (view_.style().charWidth() == 0 || view_.style().lineHeight() == 0)
        return;
    const int columns = pageColumns(), rows = pageLines();
    columnRange_ = widest < columns ? 0 : widest - columns + 1;
    lineRange_ = lines < rows ? 0 : lines - rows + 1;
    // `setRange` may clamp a bar's value and run `scrollContentsBy` at once, so both range members
    // are stored before either bar is touched.
    horizontalScrollBar()->setRange(0, columnRange_);
    horizontalScrollBar()->setPageStep(std::max(1, columns));
    verticalScrollBar()->setRange(0, lineRange_);
    verticalScrollBar()->setPageStep(std::max(1, rows));
    // A shrunk range clamps the bars' values and moves the pane with them.
    followBars();
}

void TextWindow::scrollTo(int column, int line) {
    // Without tracking a bar reports a drag only when it ends; a set value reports at once.
    if (column > 0)
        horizontalScrollBar()->setValue(std::clamp(column - 1, 0, columnRange_));
    if (line > 0)
        verticalScrollBar()->setValue(std::clamp(line - 1, 0, lineRange_));
}

void TextWindow::scrollBy(int columns, int lines) {
    // The added 1 makes the stored 0-based position 1-based. The lower bound matters because
    // `scrollTo` ignores values below 1: from `firstLine_` 3, a move by -10 gives -6, which must
    // become 1 to reach the top instead of staying put.
    scrollTo(std::max(1, firstColumn_ + 1 + columns), std::max(1, firstLine_ + 1 + lines));
}

// Qt's deltas are ignored: the bars count columns and lines, and `followBars` works out the move
// from their values.
void TextWindow::scrollContentsBy(int, int) { followBars(); }

// `firstColumn_` and `firstLine_` hold the position last taken over, so the difference to the bars
// is the move still to be made. A repeated call finds no difference and does nothing.
void TextWindow::followBars() {
    const int column = horizontalScrollBar()->value(), line = verticalScrollBar()->value();
    const int columns = column - firstColumn_, lines = line - firstLine_;
    if (columns == 0 && lines == 0)
        return;
    // Stored before the pixels move and before the view window is told, because painting and the
    // position getters read these members.
    firstColumn_ = column;
    firstLine_ = line;
    // Moves are whole cells, so shifted pixels line up with newly painted ones. Three lines down
    // with rows of 16 pixels shift the picture up by 48 and leave a strip of 48 to paint; a move
    // as large as the pane leaves nothing to reuse and repaints it all.
    const int dx = columns * view_.charWidthPixels(), dy = lines * view_.lineHeightPixels();
    if (std::abs(dx) < viewport()->width() && std::abs(dy) < viewport()->height())
        viewport()->scroll(-dx, -dy);
    else
        viewport()->update();
    view_.textScrolled(columns, lines);
}

void TextWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes the page and so the ranges; a taller pane near the end of the text can
    // thereby scroll back.
    recomputeRanges();
}

// Draws just the rows and cells that the event's rectangle touches, row by row: background, then
// text and tab marks, and last the inverted selection.
void TextWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    DeviceContext dc(painter);
    const ViewStyle& style = view_.style();
    const QRect area = event->rect();
    painter.fillRect(area, style.qcolor(ViewStyle::Color::NormalBackground));
    DocumentView* shown = view_.hasDocument() ? view_.useDocument() : nullptr;
    VIEWED_DOCUMENT* document = shown ? &shown->document() : nullptr;
    SOURCE_FILE* text = document ? document->sourceFile() : nullptr;
    if (!text || !text->lines())
        return;

    // The font's size is in logical units, so the context is prepared before the font is selected.
    // The early return above comes before this call, which keeps it paired with `restoreDC`.
    view_.prepareDC(dc);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.selectFont(style.font());
    const int cell = view_.charWidthPixels(), row = view_.lineHeightPixels();
    const int firstRow = area.top() / row, lastRow = area.bottom() / row;
    // Cells are 0-based columns of the whole line, not of the pane. With a cell of 8,
    // `firstColumn_` 10 and a left edge at 20, the first is (20 + 80) / 8 = 12.
    const int firstCell = (area.left() + cell * firstColumn_) / cell;
    const int lastCell = (area.right() + cell * firstColumn_) / cell + 1;
    // `QRect::right` is the last pixel inside the rectangle, hence the added 1 for an exclusive
    // edge.
    const int left = logicalX(view_, area.left()), right = logicalX(view_, area.right() + 1);
    const bool active = view_.isActiveView();
    const int count = text->lineCount();
    const bool merge = style.fixedPitch(), comments = document->highlightComments();
    const bool showTabs = document->showTabs(), backgrounds = style.useBackgroundColors();
    const Selection& selection = document->selection();

    for (int r = firstRow; r <= lastRow; ++r) {
        const int line = firstLine_ + r + 1;
        const int top = r * row;
        const int y = logicalY(view_, top), bottom = logicalY(view_, top + row);
        const auto number = static_cast<std::uint32_t>(line);
        const bool exists = line <= count;
        // A fresh state for each row: the comment flag carries from cell to cell but not from one
        // row to the next.
        TextState state;
        state.hidden = exists && document->isLineHidden(number);
        state.blocked = exists && active && document->isLineInSelectedBlock(number);
        if (backgrounds)
            drawLineBackground(view_, dc, state.hidden, state.blocked, left, y, right, bottom);
        // Rows below the last line, and lines without a layout, get a "~" in the first column of
        // the text. It scrolls sideways with the text: at `firstColumn_` 5 and a cell of 8 it lies
        // at -40, outside the pane.
        const LayoutRow* cells = exists ? text->displayLayout(number, merge, comments) : nullptr;
        if (!cells) {
            TextState marker;
            marker.printable = false;
            marker.hidden = state.hidden;
            drawTextRun(view_, dc, "~", marker, logicalX(view_, -firstColumn_ * cell), y);
            continue;
        }
        const int end = std::min<int>(cells->width, lastCell);
        for (int j = 0; j <= end; ++j) {
            const LAYOUT_CELL& c = cells->cells[j];
            if (c.kind == LAYOUT_CELL::kEnd)
                break;
            // Marks are read even for cells left of the painted area; otherwise a comment that
            // began there would lose its colour in the visible part. The cell that carries the end
            // mark is already drawn as no comment.
            if (c.commentMark == LAYOUT_CELL::kCommentStart)
                state.comment = true;
            else if (c.commentMark == LAYOUT_CELL::kCommentEnd)
                state.comment = false;
            const int x = logicalX(view_, (j - firstColumn_) * cell);
            if (c.kind == LAYOUT_CELL::kRun) {
                // A run that starts left of the area is drawn whole and clipped.
                if (j + static_cast<int>(c.runLength) > firstCell) {
                    // A run at column 10 of length 5 covers columns 10 to 14, so it is still drawn
                    // when `firstCell` is 14 and left out when it is 15.
                    state.printable = true;
                    drawTextRun(view_, dc, std::string_view(c.runText, c.runLength), state, x, y);
                }
            } else if (j < firstCell) {
                continue;
            } else if (c.kind == LAYOUT_CELL::kCharacter || c.kind == LAYOUT_CELL::kControl) {
                state.printable = c.kind == LAYOUT_CELL::kCharacter;
                drawTextRun(view_, dc, std::string_view(&c.character, 1), state, x, y);
            } else if (c.kind >= LAYOUT_CELL::kOneColumnTab && c.kind <= LAYOUT_CELL::kTabEnd && showTabs) {
                // The test relies on the tab kinds lying next to each other in the enumeration,
                // from `kOneColumnTab` to `kTabEnd`.
                drawTabMark(view_, dc, c.kind, state.hidden, x, y);
            }
        }
        if (!active)
            continue;
        // Inverting works on pixels already painted, so it has to follow the row's text.
        const std::optional<SelectedColumns> selected = selection.selectedColumns(number);
        if (!selected)
            continue;
        // A `first` of 0 or less stands for column 1 - `first`: 0 gives 1 and -4 gives 5.
        const int from = selected->first > 0 ? selected->first : 1 - selected->first;
        int spanLeft = (from - 1 - firstColumn_) * cell;
        // `last` is a 1-based column and included. With `firstColumn_` 2 and a cell of 8, column 5
        // alone spans 16 to 24. A `last` of 0 or less extends to the right edge of the painted
        // area.
        int spanRight = selected->last > 0 ? (selected->last - firstColumn_) * cell : area.right() + 1;
        spanLeft = std::max(spanLeft, area.left());
        spanRight = std::min(spanRight, area.right() + 1);
        if (spanLeft < spanRight)
            dc.invertRect(logicalX(view_, spanLeft), y, logicalX(view_, spanRight), bottom);
    }
    view_.restoreDC(dc);
}

void TextWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        view_.textLeftDown(event->modifiers(), event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        view_.textRightDown(event->modifiers(), event->position().toPoint());
}

void TextWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        view_.textLeftUp(event->modifiers(), event->position().toPoint());
}

// Passes the buttons held down, since a move event names no single button of its own.
void TextWindow::mouseMoveEvent(QMouseEvent* event) { view_.textMouseMove(event->buttons(), event->position().toPoint()); }

// Qt sends a further release after a double click, so `textLeftUp` runs after this as well.
void TextWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        view_.textDoubleClick(event->modifiers(), event->position().toPoint());
}

void TextWindow::keyPressEvent(QKeyEvent* event) {
    if (!view_.keyNavigation(event->key()))
        event->ignore(); // the frame's accelerators may want it
}

} // namespace znl
