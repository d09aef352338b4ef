// The page loop on a device that records its sheets: failures reported with their messages, Cancel
// after the page in hand, progress, and the printing dialog that shows it.
#include "document/viewed_document.h"
#include "platform/gui/device_context.h"
#include "tests/print/print_fixture.h"
#include "viewer/print/print_device.h"
#include "viewer/print/print_document.h"
#include "viewer/print/printing_dialog.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace znl::testing {
namespace {

/// A letter-size sheet at 100 dpi in an image; sheet `failingSheet` answers `failure`.
class RecordingDevice : public PrintDevice {
public:
    // 3937 dots per metre are 100 dots per inch, so 850 by 1100 pixels make 8.5 by 11 inches. The
    // info context is built on the image, which works because image_ is declared before info_.
    RecordingDevice() : image_(850, 1100, QImage::Format_ARGB32_Premultiplied), info_(image_) {
        image_.setDotsPerMeterX(3937);
        image_.setDotsPerMeterY(3937);
        image_.fill(Qt::white);
    }
    // Until startDocument, and again after stop, callers get the context on the bare image. In
    // between they get the one that draws through the painter.
    DeviceContext& context() override { return painting_ ? *painting_ : info_; }
    int sheetWidth() const override { return image_.width(); }
    int sheetHeight() const override { return image_.height(); }
    bool colorDevice() const override { return true; }
    bool startDocument(const std::string& title) override {
        this->title = title;
        painter_ = std::make_unique<QPainter>(&image_);
        painting_ = std::make_unique<DeviceContext>(*painter_);
        return true;
    }
    // The counter goes up before the comparison, so a refused sheet is counted too. Sheets count
    // from 1, so a failingSheet of 0 matches none and the job runs through.
    int startSheet() override { return ++sheets == failingSheet ? failure : 1; }
    int endSheet() override { return 1; }
    bool endDocument() override {
        stop();
        ended = true;
        return true;
    }
    void abortDocument() override {
        stop();
        aborted = true;
    }

    int failingSheet = 0;
    int failure = kSheetFailed;
    int sheets = 0;
    bool ended = false;
    bool aborted = false;
    std::string title;

private:
    // The painting context was built on the painter, so it has to go first. Both endDocument and
    // abortDocument come through here, which also ends painting on the image.
    void stop() {
        painting_.reset();
        painter_.reset();
    }
    QImage image_;
    DeviceContext info_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<DeviceContext> painting_;
};

/// Records what the loop reports; asks to stop from the start when `cancel` is set.
class RecordingProgress : public PrintProgress {
public:
    void begin(const std::string& name) override { began = name; }
    void update(int page, int percent) override {
        lastPage = page;
        lastPercent = percent;
    }
    void dispatch() override { ++dispatches; }
    // The answer is fixed for the whole job: a test sets `cancel` before printing, and the loop
    // sees it the first time it asks.
    bool cancelled() const override { return cancel; }
    void end() override { ended = true; }

    bool cancel = false;
    std::string began;
    int lastPage = 0;
    // Starts at -1, which no real percentage equals, so a job that never calls update can be told
    // from one that reported 0.
    int lastPercent = -1;
    int dispatches = 0;
    bool ended = false;
};

class PageLoopTest : public PrintTest {
protected:
    /// Loads `text` from "loop.c" into the document.
    void load(const std::string& text) {
        // The assertions in this helper leave only the helper when they fail, not the test that
        // called it.
        document_ = DocumentUse(VIEWED_DOCUMENT::create(false));
        ASSERT_TRUE(document_);
        ASSERT_TRUE(document_->open(dir.write("loop.c", text)));
    }
    // Hides the fixture's print(name, text): these tests print the loaded document to the
    // recording device instead of a PDF.
    bool print(PrintProgress* progress = nullptr) {
        return printDocument(*document_, PrintedView{}, *device, progress, profile);
    }

    // Held by pointer so that a test can swap in a fresh device, with its counters and flags
    // reset, between jobs.
    std::unique_ptr<RecordingDevice> device = std::make_unique<RecordingDevice>();
    DocumentUse document_;
};

// Each of the three results gets its own document and device. Sheet 1 succeeds and sheet 2 is
// refused, so the failure strikes in the middle of a job.
TEST_F(PageLoopTest, ASheetTheDeviceRefusesAbortsTheJobWithTheMessageOfItsResult) {
    struct Case {
        int failure;
        const char* message;
    };
    for (const Case& c : {Case{kSheetFailed, "ERROR: Printing failure."}, Case{kSheetOutOfDisk, "ERROR: Out of memory!"},
                          Case{kSheetOutOfMemory, "ERROR: Not enough memory."}}) {
        load(numberedLines(200));
        device = std::make_unique<RecordingDevice>();
        device->failingSheet = 2;
        device->failure = c.failure;
        EXPECT_FALSE(print());
        EXPECT_TRUE(device->aborted);
        EXPECT_FALSE(device->ended);
        // Two, because the refused sheet is counted as well; a third would mean that the loop went
        // on after the failure.
        EXPECT_EQ(device->sheets, 2);
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{c.message});
        // Each pass compares the whole list of shown texts with a single message, so the boxes of
        // this pass have to be gone before the next.
        ui.takeBoxes();
        document_.reset();
    }
}

// Cancel is already set when the job starts, yet one full sheet is produced: the request takes
// effect between pages, not before or inside the first. The job then counts as failed, so the
// device is aborted and not ended.
TEST_F(PageLoopTest, CancelStopsWhenThePageInHandIsDoneAndSaysSo) {
    load(numberedLines(200));
    RecordingProgress progress;
    progress.cancel = true;
    EXPECT_FALSE(print(&progress));
    EXPECT_TRUE(device->aborted);
    EXPECT_EQ(device->sheets, 1);
    EXPECT_EQ(progress.lastPage, 1);
    EXPECT_GT(progress.lastPercent, 5); // the whole first page, not just its first row
    // The 200 lines need more than two sheets, so one finished page stays below half of the
    // document.
    EXPECT_LT(progress.lastPercent, 50);
    EXPECT_TRUE(progress.ended);
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Note: User abort."});
}

TEST_F(PageLoopTest, AJobThatEndsWellReportsEveryPageAndTheWholeDocument) {
    load(numberedLines(200));
    RecordingProgress progress;
    EXPECT_TRUE(print(&progress));
    EXPECT_TRUE(device->ended);
    EXPECT_FALSE(device->aborted);
    EXPECT_EQ(progress.began, device->title);
    EXPECT_NE(device->title.find("loop.c"), std::string::npos);
    // Page and sheet numbers can be compared directly because this job prints one logical page per
    // sheet.
    EXPECT_EQ(progress.lastPage, device->sheets);
    EXPECT_GT(device->sheets, 2);
    EXPECT_EQ(progress.lastPercent, 100);
    // Events are dispatched at least once per sheet, which is what gives a dialog the chance to
    // receive a click on Cancel.
    EXPECT_GE(progress.dispatches, device->sheets);
    EXPECT_TRUE(ui.shownTexts().empty());
}

// The target exists beforehand with known content and mode. A cancelled job must leave both alone,
// and a finished one replaces the content but keeps the mode.
TEST_F(PageLoopTest, APdfReplacesItsFileOnlyWhenTheJobEndsWell) {
    load(numberedLines(200));
    const std::string out = dir.write("out.pdf", "old");
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(QString::fromStdString(out));
    RecordingProgress cancelling;
    cancelling.cancel = true;
    // The device is a temporary that lives until the end of this statement, so its destructor has
    // run before the file is read below.
    EXPECT_FALSE(printDocument(*document_, PrintedView{}, *makePrinterDevice(printer), &cancelling, profile));
    EXPECT_EQ(TempDir::read(out), "old");
    EXPECT_TRUE(printDocument(*document_, PrintedView{}, *makePrinterDevice(printer), nullptr, profile));
    EXPECT_EQ(TempDir::read(out).substr(0, 5), "%PDF-");
    struct stat status {};
    ASSERT_EQ(::stat(out.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions, which must still be the 0640
    // set above.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // The caller's printer must still name the real target after the job, whatever path was
    // written to in the meantime.
    EXPECT_EQ(printer.outputFileName(), QString::fromStdString(out));
    // Nothing else is left in the directory: no temporary files.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no particular order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"config", "loop.c", "out.pdf"}));
    // One message for two jobs: the cancelled one reports itself, the successful one is silent.
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Note: User abort."});
}

// Walks the dialog through the calls of a job: begin disables the given windows and shows page 1
// at 0 percent, update changes the numbers, and end enables the windows again and hides the
// dialog.
TEST_F(PageLoopTest, ThePrintingDialogShowsProgressDisablesTheWindowsAndCancels) {
    QWidget frame;
    frame.show();
    PrintingDialog dialog({&frame});
    dialog.begin("file.c");
    EXPECT_FALSE(frame.isEnabled());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printing"));
    // The labels are found by object name, so "900", "901" and "902" are part of what the dialog
    // must keep: document name, page and percentage.
    const auto text = [&dialog](const char* name) { return dialog.findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(text("900"), QStringLiteral("file.c"));
    EXPECT_EQ(text("901"), QStringLiteral("1"));
    EXPECT_EQ(text("902"), QStringLiteral("0"));
    dialog.update(3, 42);
    EXPECT_EQ(text("901"), QStringLiteral("3"));
    EXPECT_EQ(text("902"), QStringLiteral("42"));
    EXPECT_FALSE(dialog.cancelled());
    // The click is delivered straight to the button named "2", so no event loop has to run before
    // cancelled() is asked.
    QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
    EXPECT_TRUE(dialog.cancelled());
    dialog.end();
    EXPECT_TRUE(frame.isEnabled());
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace znl::testing
