// The Print command of a document window.
#include "viewer/print/print_command.h"

#include "document/viewed_document.h"
#include "platform/core/message_boxes.h"
#include "platform/gui/qt_text.h"
#include "viewer/print/print_device.h"
#include "viewer/print/print_messages.h"
#include "viewer/print/printing_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace znl {

// Runs one interactive job from the stored set-up to finished output. The set-up is loaded into a
// QPrinter, the dialog edits that printer, and the accepted state is copied back into `setup`
// before the font question, so a No there still hands the caller the new printer choice. The
// sheets are prepared last, because the dialog can change the output format and printDocument
// reads the sheet size from the printer.
bool printView(VIEWED_DOCUMENT& document, const PrintedView& shown, PrinterSetup& setup, QWidget* documentWindow,
               QWidget* mainWindow) {
    QPrinter printer(QPrinter::HighResolution);
    applyPrinterSetup(printer, setup);
    // Only a suggestion that the dialog can change: a document at dir/a.c proposes dir/a.c.pdf.
    if (printer.outputFormat() == QPrinter::PdfFormat && document.file())
        printer.setOutputFileName(toQString(document.file()->path() + ".pdf"));
    QPrintDialog dialog(&printer, mainWindow);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setup = printerSetupOf(printer);
    if (!profile().fontDataSet() && !askYesNo(print_messages::kNoFontQuestion, mainWindow))
        return false;
    prepareSheets(printer);
    PrintingDialog progress({documentWindow, mainWindow});
    const std::unique_ptr<PrintDevice> device = makePrinterDevice(printer);
    return printDocument(document, shown, *device, &progress, profile(), mainWindow);
}

} // namespace znl
