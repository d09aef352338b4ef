// The Print command of a document window.
#include "viewer/print/print_command.h"

#include "document/viewed_document.h"
#include "platform/core/message_boxes.h"
#include "platform/gui/qt_text.h"
#include "viewer/print/print_device.h"
#include "viewer/print/print_messages.h"
#include "viewer/print/printing_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <memory>

#include <unistd.h>

namespace znl {

namespace {

// Takes the user from the print dialog to a finished job. printView sets up a printer from the
// stored set-up, offers a PDF name, lets the dialog change the printer, stores the result in setup
// and passes a device on that printer to printDocument. The PDF name goes into the first candidate
// directory that this helper accepts: it must exist and grant both write and search permission,
// since creating a file in a directory takes both.
bool writableDirectory(const QString& directory) {
    return !directory.isEmpty() && ::access(QFile::encodeName(directory).constData(), W_OK | X_OK) == 0 &&
           QFileInfo(directory).isDir();
}

} // namespace

// The extension is kept, so "/etc/host.conf" is offered as "host.conf.pdf". When no candidate
// directory can be written, the bare name is returned.
QString offeredPdfPath(const std::string& documentPath) {
    const QString name =
        (documentPath.empty() ? QStringLiteral("untitled") : QFileInfo(toQString(documentPath)).fileName()) + ".pdf";
    // Never beside the file: its directory may be the system's, or anyone's.
    for (const QString& directory : {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                     QDir::currentPath(), QDir::homePath()})
        if (writableDirectory(directory))
            return QDir(directory).filePath(name);
    return name;
}

bool printView(VIEWED_DOCUMENT& document, const PrintedView& shown, PrinterSetup& setup, QWidget* documentWindow,
               QWidget* mainWindow) {
    QPrinter printer(QPrinter::HighResolution);
    applyPrinterSetup(printer, setup);
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(offeredPdfPath(document.file() ? document.file()->path() : std::string()));
    QPrintDialog dialog(&printer, mainWindow);
    // These choices are switched off because printDocument takes no range: it prints the whole
    // document.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Stored before the font question, so the printer choices are kept even when the user answers
    // No there. A cancelled dialog leaves setup as it was.
    setup = printerSetupOf(printer);
    // A view stores the fixed font it measured on a first run: the question is for a stored
    // face that is no longer installed.
    const std::optional<LogicalFont> stored = profile().loadFont();
    if (stored && !QFontDatabase::hasFamily(QString::fromStdString(stored->faceName)) &&
        !askYesNo(print_messages::kNoFontQuestion, mainWindow))
        return false;
    prepareSheets(printer);
    PrintingDialog progress({documentWindow, mainWindow});
    // The device works on the local printer by reference, so the printer must be declared first
    // and outlive it.
    const std::unique_ptr<PrintDevice> device = makePrinterDevice(printer);
    return printDocument(document, shown, *device, &progress, profile(), mainWindow);
}

} // namespace znl
