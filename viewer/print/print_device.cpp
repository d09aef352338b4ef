// Print jobs over QPrinter: sheets are QPrinter pages; PDF files are replaced atomically.
#include "viewer/print/print_device.h"

#include "platform/gui/device_context.h"
#include "platform/gui/qt_text.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cstdio>

namespace znl {

PrintDevice::~PrintDevice() = default;

namespace {

/// The mode a new file gets: 0666 less the umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

class PrinterDevice : public PrintDevice {
public:
    explicit PrinterDevice(QPrinter& printer) : printer_(printer), info_(printer) {}
    ~PrinterDevice() override {
        if (painter_.isActive())
            abortDocument();
    }

    DeviceContext& context() override { return painting_ ? *painting_ : info_; }
    int sheetWidth() const override { return printer_.width(); }
    int sheetHeight() const override { return printer_.height(); }
    bool colorDevice() const override { return printer_.colorMode() == QPrinter::Color; }

    bool startDocument(const std::string& title) override {
        printer_.setDocName(toQString(title));
        if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty()) {
            // Written under a temporary name in the same directory, renamed at the end.
            target_ = printer_.outputFileName();
            temporary_ = std::make_unique<QTemporaryFile>(target_ + QStringLiteral(".XXXXXX.pdf"));
            if (!temporary_->open()) {
                temporary_.reset();
                return false;
            }
            temporary_->close();
            printer_.setOutputFileName(temporary_->fileName());
        }
        if (!painter_.begin(&printer_)) {
            finish();
            return false;
        }
        painting_ = std::make_unique<DeviceContext>(painter_);
        return true;
    }

    int startSheet() override {
        // The first sheet comes with the job; each further one is asked for.
        if (sheets_++ == 0)
            return 1;
        return printer_.newPage() ? 1 : kSheetFailed;
    }

    int endSheet() override { return printer_.printerState() == QPrinter::Error ? kSheetFailed : 1; }

    bool endDocument() override {
        painting_.reset();
        const bool ended = painter_.end() && printer_.printerState() != QPrinter::Error;
        const bool placed = ended && placeOutput();
        finish();
        return placed;
    }

    void abortDocument() override {
        painting_.reset();
        if (painter_.isActive()) {
            printer_.abort();
            painter_.end();
        }
        finish();
    }

private:
    /// Renames a finished PDF over its target with the target's permissions.
    bool placeOutput() {
        if (!temporary_)
            return true;
        struct stat existing {};
        const mode_t mode = ::stat(QFile::encodeName(target_).constData(), &existing) == 0
                                ? existing.st_mode & 07777
                                : newFileMode();
        const QByteArray from = QFile::encodeName(temporary_->fileName());
        if (::chmod(from.constData(), mode) != 0 ||
            std::rename(from.constData(), QFile::encodeName(target_).constData()) != 0)
            return false;
        temporary_->setAutoRemove(false);
        temporary_.reset();
        return true;
    }

    /// Removes what is left of a temporary file and gives the printer its own file name back.
    void finish() {
        temporary_.reset();
        if (!target_.isEmpty())
            printer_.setOutputFileName(target_);
    }

    QPrinter& printer_;
    DeviceContext info_;
    QPainter painter_;
    std::unique_ptr<DeviceContext> painting_;
    QString target_;
    std::unique_ptr<QTemporaryFile> temporary_;
    int sheets_ = 0;
};

} // namespace

std::unique_ptr<PrintDevice> makePrinterDevice(QPrinter& printer) { return std::make_unique<PrinterDevice>(printer); }

} // namespace znl
