// The printer set-up between the profile and QPrinter.
#include "viewer/print/printer_setup.h"

#include "platform/gui/qt_text.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace znl {

// Carries the printer name and orientation between the profile, PrinterSetup and QPrinter, in both
// directions. applyPrinterSetup may fall back to another printer, and printerSetupOf reads what
// the printer really ended up with, so the name coming back can differ from the stored one.
PrinterSetup PrinterSetup::fromProfile(const Profile& profile) {
    PrinterSetup setup;
    if (const std::optional<PrinterNames> names = profile.loadPrinterNames())
        setup.printerName = names->device;
    setup.orientation = profile.orientation();
    return setup;
}

bool PrinterSetup::save(Profile& profile) const {
    // Only the device is replaced; the other stored names are written back as they were.
    const std::optional<PrinterNames> stored = profile.loadPrinterNames();
    PrinterNames names = stored.value_or(PrinterNames{});
    names.device = printerName;
    // The names go first: if they fail the mode is not tried, but a failing mode leaves the new
    // names stored.
    if (!profile.savePrinterNames(names))
        return false;
    return profile.savePrinterMode(PrinterMode{orientation});
}

void applyPrinterSetup(QPrinter& printer, const PrinterSetup& setup) {
    const QPrinterInfo named = QPrinterInfo::printerInfo(toQString(setup.printerName));
    // An empty or unknown name falls back to the default printer, and where there is none either,
    // to PDF output.
    const QPrinterInfo chosen = setup.printerName.empty() || named.isNull() ? QPrinterInfo::defaultPrinter() : named;
    if (setup.printerName == kPdfPrinterName || chosen.isNull()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(chosen.printerName());
    }
    printer.setPageOrientation(setup.orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void prepareSheets(QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return;
    // Makes the printer's width and height cover the whole sheet, so that only the page settings'
    // margins apply. Native printers keep their own printable area.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PrinterSetup printerSetupOf(const QPrinter& printer) {
    PrinterSetup setup;
    setup.printerName = printer.outputFormat() == QPrinter::NativeFormat ? fromQString(printer.printerName())
                                                                          : kPdfPrinterName;
    setup.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
    return setup;
}

} // namespace znl
