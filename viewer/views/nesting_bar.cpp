// The nesting bar: the outlines of the blocks around each row, and block selection by click.
#include "viewer/views/nesting_bar.h"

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

// Shows the outlines of the blocks around each row and hands mouse presses to the view. A paint
// fills the area with the normal background, stops there when the document has no source lines,
// and otherwise draws row by row from the cells the document supplies. The widget stores nothing
// but its view, so a paint asks for rows, cells and selection anew.
NestingBar::NestingBar(ViewWindowBase& view) : QWidget(&view), view_(view) {
    setObjectName("Zanola::NestingBar");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void NestingBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    // WA_OpaquePaintEvent tells Qt not to erase beforehand, so this fill is needed even when no
    // document is shown.
    painter.fillRect(area, view_.style().qcolor(ViewStyle::Color::NormalBackground));
    DocumentView* shown = view_.hasDocument() ? view_.useDocument() : nullptr;
    VIEWED_DOCUMENT* document = shown ? &shown->document() : nullptr;
    if (!document || !document->sourceFile() || !document->sourceFile()->lines())
        return;
    DeviceContext dc(painter);
    view_.prepareDC(dc);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const bool active = view_.isActiveView();
    // QRect::right() is the last pixel inside the area, so one is added to reach its edge.
    const int right = view_.toLogicalX(area.right() + 1);
    for (const BarRow& row : barRows(view_, *document, area)) {
        drawBarBackground(view_, dc, row, area);
        if (!row.exists)
            continue;
        // Cells and block live until the next query: used at once, never kept across events.
        const NestingCell* cells = nullptr;
        const std::uint32_t count = document->nestingCells(row.number, &cells);
        if (count)
            drawNestingOutlines(view_, dc, cells, count, document->selectedBlock(), active, 0, row.y, right);
    }
    // Pairs with prepareDC(); the early return comes before both.
    view_.restoreDC(dc);
}

void NestingBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        view_.nestingBarLeftDown(event->modifiers(), event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        view_.nestingBarRightDown(event->modifiers(), event->position().toPoint());
}

void NestingBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        view_.nestingBarDoubleClick(event->modifiers(), event->position().toPoint());
}

} // namespace znl
