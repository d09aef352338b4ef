// The line-number bar: numbers in the colour of their line's state, the current-line box, clicks.
#include "viewer/views/line_num_bar.h"

#include "platform/gui/device_context.h"
#include "preprocess/source_file.h"
#include "viewer/document_layer/document_view.h"
#include "viewer/views/bar_rows.h"
#include "viewer/views/painting.h"
#include "viewer/views/view_style.h"
#include "viewer/views/view_window_base.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace znl {

LineNumBar::LineNumBar(ViewWindowBase& view) : QWidget(&view), view_(view) {
    setObjectName("Zanola::LineNumBar");
    // With this attribute Qt does not clear the bar before a paint event, so paintEvent has to
    // cover the whole event area itself. Its first fill does that even when there is nothing to
    // show.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineNumBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const ViewStyle& style = view_.style();
    const QRect area = event->rect();
    painter.fillRect(area, style.qcolor(ViewStyle::Color::NormalBackground));
    DocumentView* shown = view_.hasDocument() ? view_.useDocument() : nullptr;
    SOURCE_FILE* text = shown ? shown->document().sourceFile() : nullptr;
    // Without a document, a source file or lines the bar keeps the plain background filled above.
    // Leaving here also comes before prepareDC, so no restoreDC is owed.
    if (!text || !text->lines())
        return;
    DeviceContext dc(painter);
    view_.prepareDC(dc);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.selectPen(style.lineNumberPen());
    dc.selectFont(style.font());
    const int gap = view_.gapWidth();
    const int gapPixels = view_.toDeviceX(gap);
    // The right edge for the right-aligned numbers, one gap in from the bar's edge, so numbers of
    // different lengths line up on their last digit.
    const int numbersX = view_.toLogicalX(width()) - gap;
    const bool active = view_.isActiveView();
    const int current = shown->currentLine();
    const Brush box{style.lineNumberPen().color, Brush::Style::Solid};
    for (const BarRow& row : barRows(view_, shown->document(), area)) {
        drawBarBackground(view_, dc, row, area);
        if (!row.exists)
            continue;
        // The printed number is looked up through realLineOf and can differ from row.number. The
        // current-line test below compares row.line instead, so the two must not be swapped.
        if (view_.showLineNumbers())
            drawLineNumber(view_, dc, text->realLineOf(row.number).number, row.hidden, row.blocked, numbersX, row.y);
        // Logical y falls down the page, hence the minus before the bottom edge. With row.top 40
        // and a line height of 16 pixels, the box ends at device row 40 + 16 - 1 = 55.
        if (active && row.line == current)
            dc.frameRect(view_.toLogicalX(gapPixels), row.y, view_.toLogicalX(width() - gapPixels),
                         -view_.toLogicalY(row.top + view_.lineHeightPixels() - 1), box);
    }
    view_.restoreDC(dc);
}

void LineNumBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        view_.lineNumBarLeftDown(event->modifiers(), event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        view_.lineNumBarRightDown(event->modifiers(), event->position().toPoint());
}

void LineNumBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the first press of a double click as an ordinary press, so the view has already
    // handled lineNumBarLeftDown when this call arrives.
    if (event->button() == Qt::LeftButton)
        view_.lineNumBarDoubleClick(event->modifiers(), event->position().toPoint());
}

} // namespace znl
