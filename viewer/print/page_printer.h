// The sheets of a print job: logical pages placed on sheets, each with its header, and the rows
// running down them.
#pragma once

#include "viewer/print/page_layout.h"

#include <QPoint>

#include <string>

namespace znl {

class DeviceContext;
class PrintDevice;

class PagePrinter {
public:
    /// `dc` is the device's painting context, prepared, with the style font selected.
    PagePrinter(PrintDevice& device, DeviceContext& dc, const PageLayout& layout, int lineHeight,
                std::string title);

    /// Starts the next logical page: a new sheet when forced or when it is the first of its sheet,
    /// the origin moved to the page, the header printed.
    void startLogicalPage(bool force);
    /// Moves the origin back; ends the sheet when forced or when the page is the last of it.
    void endLogicalPage(bool force);
    /// The top of the row to print now, below the header.
    int rowTop() const { return rowOffset_ - headerHeight_; }
    /// After a row: moves down when the next row still fits on the page, else ends the page. The
    /// next page starts only when something is printed on it, so a document that fills its last
    /// page exactly gets no empty page with a header alone.
    void advanceRow();
    /// Starts the next logical page if the last one ended.
    void ensurePage();
    /// Ends the last logical page and pushes its sheet out.
    void finish();

    bool error() const { return error_; }
    /// A logical page is being printed on.
    bool pageOpen() const { return pageOpen_; }
    /// The last sheet result that failed, or the last one.
    int lastResult() const { return lastResult_; }
    const PageLayout& layout() const { return layout_; }
    int pageNumber() const { return pageNumber_; }
    int rowsPrinted() const { return rowsPrinted_; }
    int headerHeight() const { return headerHeight_; }

private:
    void printHeader();
    void endSheet();

    PrintDevice& device_;
    DeviceContext& dc_;
    PageLayout layout_;
    int lineHeight_;
    std::string title_;
    int headerHeight_;
    bool error_ = false;
    int lastResult_ = 1;
    int pageNumber_ = 0;
    int rowsPrinted_ = 0;
    int rowOffset_ = 0;
    bool pageOpen_ = false;
    QPoint sheetOrigin_; ///< the viewport origin of the job, in device pixels
};

} // namespace znl
