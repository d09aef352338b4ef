// The command-line print: open, preprocess, print to PDF.
#include "viewer/print/print_to_pdf.h"

#include "document/document_run_setup.h"
#include "document/viewed_document.h"
#include "platform/gui/qt_text.h"
#include "preprocess/run.h"
#include "viewer/print/print_device.h"
#include "viewer/print/print_document.h"
#include "viewer/print/printer_setup.h"

#include <QPageLayout>
#include <QPrinter>

#include <memory>

namespace znl {

// Opens a file, runs the full preprocessing on it and hands the result to the same printDocument
// that the interactive command uses. The first step that fails ends the call with false, and the
// printer is set up only after the run has succeeded, so earlier failures leave the output file
// alone.
bool printFileToPdf(const std::string& path, const std::string& out, const Profile& profile) {
    const DocumentUse document(VIEWED_DOCUMENT::create(false));
    if (!document || !document->open(path))
        return false;
    DocumentRunSetup setup;
    if (!setup.prepare(*document))
        return false;
    // Has to be set before runFull, which receives these settings.
    setup.settings().processBackgroundInitially = false;
    if (!runFull(*document, setup.settings(), setup.predefines()))
        return false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The device takes this name as its rename target when the job starts.
    printer.setOutputFileName(toQString(out));
    printer.setPageOrientation(profile.orientation() == kLandscape ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    prepareSheets(printer);
    const std::unique_ptr<PrintDevice> device = makePrinterDevice(printer);
    const PrintedView shown{profile.showLineNumberings(), profile.showBlockNestings()};
    // Without a progress object the loop dispatches no events and cannot be cancelled.
    return printDocument(*document, shown, *device, nullptr, profile);
}

} // namespace znl
