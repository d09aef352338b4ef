// The print job as the page loop drives it: a document of sheets on a printer or a PDF file.
#pragma once

#include <memory>
#include <string>

class QPainter;
class QPrinter;

namespace znl {

class DeviceContext;

/// Sheet results below 0 are failures, as a spooler reports them.
inline constexpr int kSheetFailed = -1;
inline constexpr int kSheetOutOfDisk = -4;
inline constexpr int kSheetOutOfMemory = -5;

class PrintDevice {
public:
    virtual ~PrintDevice();

    /// Before `startDocument` an information context for measuring; from then on the context
    /// that paints the sheets.
    virtual DeviceContext& context() = 0;
    /// The device's size in its pixels: the area a sheet can be printed on.
    virtual int sheetWidth() const = 0;
    virtual int sheetHeight() const = 0;
    /// Whether the device takes bitmaps and colour (hatches, coloured backgrounds).
    virtual bool colorDevice() const = 0;
    /// Starts the job under the name `title`; false when the device cannot be opened.
    virtual bool startDocument(const std::string& title) = 0;
    /// Result of beginning or finishing one sheet: > 0 done, < 0 failed.
    virtual int startSheet() = 0;
    virtual int endSheet() = 0;
    /// Finishes the job; false when its output could not be completed.
    virtual bool endDocument() = 0;
    /// Drops the job; nothing of it reaches the printer or the output file.
    virtual void abortDocument() = 0;
};

/// A job on `printer` as the user set it up. For PDF output the file is written beside its
/// target under another name and only renamed into place when the job ends well, so a
/// cancelled or failed job never leaves a half-written file or spoils one that was there.
std::unique_ptr<PrintDevice> makePrinterDevice(QPrinter& printer);

} // namespace znl
