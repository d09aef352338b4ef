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
#include <utility>

namespace znl {

namespace {

struct DocumentUse {
    explicit DocumentUse(Owned<VIEWED_DOCUMENT> fresh)
        : document(VIEWED_DOCUMENT::firstUse(std::move(fresh))) {}
    ~DocumentUse() {
        if (document)
            document->release(nullptr);
    }
    DocumentUse(const DocumentUse&) = delete;
    DocumentUse& operator=(const DocumentUse&) = delete;
    VIEWED_DOCUMENT* document;
};

} // namespace

bool printFileToPdf(const std::string& path, const std::string& out, const Profile& profile) {
    DocumentUse use(VIEWED_DOCUMENT::create(false));
    if (!use.document || !use.document->open(path))
        return false;
    DocumentRunSetup setup;
    if (!setup.prepare(*use.document))
        return false;
    setup.settings().processBackgroundInitially = false;
    if (!runFull(*use.document, setup.settings(), setup.predefines()))
        return false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(toQString(out));
    printer.setPageOrientation(profile.orientation() == kLandscape ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    prepareSheets(printer);
    const std::unique_ptr<PrintDevice> device = makePrinterDevice(printer);
    const PrintedView shown{profile.showLineNumberings(), profile.showBlockNestings()};
    return printDocument(*use.document, shown, *device, nullptr, profile);
}

} // namespace znl
