// Logical pages on sheets, headers and the row advance.
#include "viewer/print/page_printer.h"

#include "platform/core/message_boxes.h"
#include "platform/gui/device_context.h"
#include "platform/gui/qt_text.h"
#include "viewer/print/print_device.h"

#include <cmath>

namespace znl {

// Runs the sheets of a print job and the rows down each logical page. The caller opens a page with
// ensurePage() or startLogicalPage(), prints at rowTop(), calls advanceRow() after each row and
// finish() at the end. The viewport origin moves to the open page and returns to the job's origin
// when the page ends, so rows use page coordinates. A failed sheet start or end sets an error flag
// that stays set.
PagePrinter::PagePrinter(PrintDevice& device, DeviceContext& dc, const PageLayout& layout, int lineHeight,
                         std::string title)
    : device_(device), dc_(dc), layout_(layout), lineHeight_(lineHeight),
      title_(std::move(title)), headerHeight_(static_cast<int>(std::lround(lineHeight * 1.5))),
      sheetOrigin_(dc.viewportOrigin()) {}

void PagePrinter::startLogicalPage(bool force) {
    ++pageNumber_;
    pageOpen_ = true;
    if (force || layout_.firstOfSheet(pageNumber_)) {
        lastResult_ = device_.startSheet();
        if (lastResult_ < 0)
            error_ = true;
        dc_.setBackgroundMode(BackgroundMode::Transparent);
    }
    const QPoint origin = layout_.pageOrigin(pageNumber_);
    dc_.setViewportOrigin(sheetOrigin_.x(), sheetOrigin_.y());
    // Page offsets are converted with the sheet origin in place, so that they do not build up from
    // page to page.
    dc_.setViewportOrigin(dc_.toDeviceX(origin.x()), dc_.toDeviceY(origin.y()));
    if (!error_)
        printHeader();
}

void PagePrinter::printHeader() {
    const QColor previousColor = dc_.setTextColor(Qt::black);
    const Pen previousPen = dc_.selectPen(Pen{Qt::black, 1});
    dc_.drawText(0, rowOffset_, toQString(format("Page %d", pageNumber_)));
    dc_.drawText(layout_.pageWidth, rowOffset_, toQString(title_), TextAlign::Right);
    // Just below the header text; the header's one and a half line heights leave space between the
    // rule and the first row.
    const int rule = rowOffset_ - lineHeight_ - 1;
    dc_.moveTo(0, rule);
    dc_.lineTo(layout_.pageWidth, rule);
    dc_.selectPen(previousPen);
    dc_.setTextColor(previousColor);
}

void PagePrinter::endLogicalPage(bool force) {
    dc_.setViewportOrigin(sheetOrigin_.x(), sheetOrigin_.y());
    rowOffset_ = 0;
    pageOpen_ = false;
    if (force || layout_.lastOfSheet(pageNumber_))
        endSheet();
}

void PagePrinter::endSheet() {
    const int result = device_.endSheet();
    if (result < 0) {
        error_ = true;
        lastResult_ = result;
    }
}

// With a line height of 20, a header of 30 and a page height of 100, rows end at 50, 70 and 90; a
// fourth would need 110, so the page ends after three.
void PagePrinter::advanceRow() {
    ++rowsPrinted_;
    // The height used down to the bottom of the row just printed, and of the one to come.
    const int used = headerHeight_ + lineHeight_ - rowOffset_;
    if (used + lineHeight_ <= layout_.pageHeight)
        rowOffset_ -= lineHeight_;
    else
        endLogicalPage(false);
}

void PagePrinter::ensurePage() {
    if (!pageOpen_)
        startLogicalPage(false);
}

// When a page is still open its sheet is forced out, even if half empty. A job that printed no
// page ends no sheet.
void PagePrinter::finish() {
    if (pageOpen_)
        endLogicalPage(true);
    else if (pageNumber_ > 0 && !layout_.lastOfSheet(pageNumber_))
        endSheet(); // the sheet is not full: its last page ended without it
}

} // namespace znl
