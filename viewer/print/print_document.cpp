// The page loop: measuring on the printer, scaling to the width rule, and printing every display
// line onto logical pages.
#include "viewer/print/print_document.h"

#include "document/viewed_document.h"
#include "platform/core/message_boxes.h"
#include "platform/gui/device_context.h"
#include "preprocess/source_file.h"
#include "text/layout.h"
#include "viewer/print/line_printer.h"
#include "viewer/print/page_layout.h"
#include "viewer/print/page_printer.h"
#include "viewer/print/print_device.h"
#include "viewer/print/print_messages.h"
#include "viewer/print/print_progress.h"
#include "viewer/print/print_view.h"
#include "viewer/views/view_style.h"

#include <cmath>
#include <optional>

namespace znl {

// Prints a whole document in two phases. PageLoop::run first measures the font on the device's
// information context, derives the side areas and page layout, rescales if a line width is wanted,
// and asks for confirmation; nothing is sent to the device until then. It then starts the job and
// changes over to the context that paints. printLines takes each display line through LinePrinter,
// which cuts it into rows, while PagePrinter decides where rows and pages begin. Measurements hold
// for one scale only, so a new scale calls for measuring and laying out again.
PrintProgress::~PrintProgress() = default;

namespace {

namespace messages = print_messages;

/// Lines between two looks at the event queue, so the progress dialog and Cancel stay alive
/// on long pages.
constexpr std::uint32_t kLinesPerYield = 32;

// Zero has one digit; 1234 is divided down to 123, 12 and 1, which gives 4.
int digitsOf(unsigned value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

/// The width rule: the characters a line is scaled to hold, or none for the font as it is.
std::optional<int> charactersPerLine(const Profile& profile, int longestLine) {
    if (profile.defaultWidth())
        return std::nullopt;
    int wanted = profile.minWidth();
    // With a minimum of 80 and a maximum of 132, a longest line of 60 gives 80, one of 100 gives
    // 101, and one of 200 gives 201, cut to 132 below. The maximum is applied last and so wins
    // over both other values; lines longer than it wrap.
    if (wanted < longestLine)
        wanted = longestLine + 1;
    if (profile.maxWidth() < wanted)
        wanted = profile.maxWidth();
    return wanted;
}

// Holds references and must not outlive what it was given. The constructor dereferences
// document.file(), so the caller has to make sure there is a file.
class PageLoop {
public:
    PageLoop(VIEWED_DOCUMENT& document, PrintView& view, PrintDevice& device, PrintProgress* progress,
             const Profile& profile, WindowHandle owner)
        : document_(document), file_(*document.file()), view_(view), device_(device), progress_(progress),
          profile_(profile), owner_(owner) {}

    bool run();

private:
    /// The bars' widths and the page layout in the view's current units.
    void computeLayout();
    bool confirmed();
    // False means cancelled and nothing else; a failed sheet ends the printing with true and is
    // found through pages.error().
    bool printLines(PagePrinter& pages);
    void report(const PagePrinter& pages, bool cancelled);

    VIEWED_DOCUMENT& document_;
    TEXT_FILE& file_;
    PrintView& view_;
    PrintDevice& device_;
    PrintProgress* progress_;
    const Profile& profile_;
    WindowHandle owner_;
    PageLayout layout_;
    std::uint32_t lines_ = 0;
    int longestLine_ = 0;
};

// Called once for the unscaled font and again after a change of scale, as both the character width
// and the sheet's size in logical units depend on it. For 1200 source lines, cells of 10 and a gap
// of 5, the number area is 4 * 10 + 2 * 5 = 50 units.
void PageLoop::computeLayout() {
    const ViewStyle& style = view_.style();
    // Numbers are those of the source lines: as many digits as the real line count has, also
    // when excluded lines are left out and fewer lines print.
    view_.lineNumberAreaWidth = view_.showLineNumbers()
                                    ? digitsOf(file_.storedLineCount()) * style.charWidth() + 2 * view_.gapWidth()
                                    : 0;
    const int depth = document_.blocks() ? document_.blocks()->maxDepth() : 0;
    view_.nestingAreaWidth = view_.showNestings() ? depth * view_.nestingStep() : 0;
    layout_ = computePageLayout(PageSettings::fromProfile(profile_), view_.toLogicalX(device_.sheetWidth()),
                                view_.toLogicalY(device_.sheetHeight()), view_.unitsPerInchX(),
                                view_.unitsPerInchY());
}

bool PageLoop::confirmed() {
    if (!profile_.confirm())
        return true;
    const int charWidth = view_.style().charWidth();
    // What is left beside the side areas, in whole cells: a page of 1000 with 50 taken and cells
    // of 10 holds 95. A longest line of 120 then adds the wrapping note to the question.
    const int perLine = (layout_.pageWidth - view_.lineNumberAreaWidth - view_.nestingAreaWidth) / charWidth;
    const int perPage = layout_.pageHeight / view_.style().lineHeight();
    const std::string question =
        format(messages::kConfirmLayout, layout_.name().c_str(), static_cast<unsigned>(perLine),
               static_cast<unsigned>(longestLine_), static_cast<unsigned>(perPage),
               perLine < longestLine_ ? messages::kWrappingNeeded : "");
    return askYesNo(question, owner_);
}

bool PageLoop::run() {
    DeviceContext* dc = &device_.context();
    view_.readPrintSwitches();
    view_.setPrinterContext(dc);
    view_.measure();
    view_.prepareDC(*dc);
    lines_ = file_.lineCount();
    computeLayout();
    longestLine_ = file_.maximumWidth();
    if (const std::optional<int> wanted = charactersPerLine(profile_, longestLine_)) {
        // The spare half cell gives some slack for rounding. For 80 characters of 10 units the
        // text needs 805; with side areas of 95 and a page width of 1000 the scale is 1000 / 900,
        // about 1.11.
        const double cells = view_.style().charWidth() * (*wanted + 0.5);
        view_.setScale(layout_.pageWidth / (view_.nestingAreaWidth + view_.lineNumberAreaWidth + cells));
        // The context is given back and prepared anew around the measuring, so that it matches the
        // new scale before the layout is computed.
        view_.restoreDC(*dc);
        view_.measure();
        view_.prepareDC(*dc);
        computeLayout();
    }
    const ViewStyle& style = view_.style();
    // The header takes one and a half lines, rounded: a line height of 15 gives 23.
    const int headerHeight = static_cast<int>(std::lround(style.lineHeight() * 1.5));
    // The page must hold one row below the header and one cell beside the side areas. LinePrinter
    // relies on this, since it places a cell on a row whether or not it fits.
    if (layout_.pageHeight - headerHeight < style.lineHeight() ||
        layout_.pageWidth < style.charWidth() + view_.lineNumberAreaWidth + view_.nestingAreaWidth) {
        view_.restoreDC(*dc);
        showError(messages::kFontTooLarge, owner_);
        return false;
    }
    if (!confirmed()) {
        view_.restoreDC(*dc);
        return false;
    }

    // The progress display begins after the last early return, so the one end() call below covers
    // all paths from here.
    const std::string title = file_.titleName();
    if (progress_)
        progress_->begin(title);
    // The job's own context paints from here on, set up as the measuring one was.
    view_.restoreDC(*dc);
    const bool started = device_.startDocument(title);
    if (started) {
        // Fetched again because the device answers with a different context once the job has
        // started.
        dc = &device_.context();
        view_.setPrinterContext(dc);
        view_.prepareDC(*dc);
        dc->setBackgroundMode(BackgroundMode::Transparent);
        dc->selectFont(style.font());
    }
    bool cancelled = false;
    bool ended = false;
    if (started) {
        PagePrinter pages(device_, *dc, layout_, style.lineHeight(), title);
        cancelled = !printLines(pages);
        // Called after a cancel or an error as well, so that the page and its sheet are closed
        // before the device ends or drops the job.
        pages.finish();
        // The job's context goes with the job.
        view_.restoreDC(*dc);
        view_.setPrinterContext(nullptr);
        if (cancelled || pages.error())
            device_.abortDocument();
        else
            ended = device_.endDocument();
        // Also reached when the sheets went well but the device could not complete its output.
        if (!ended)
            report(pages, cancelled);
    } else {
        showError(messages::kPrintingFailure, owner_);
    }
    view_.setPrinterContext(nullptr);
    if (progress_)
        progress_->end();
    return ended;
}

bool PageLoop::printLines(PagePrinter& pages) {
    DeviceContext& dc = device_.context();
    LinePrinter line(view_, dc, document_, layout_.pageWidth, device_.colorDevice());
    // Only a SOURCE_FILE maps display lines to real ones; for other files the display line is
    // itself the number.
    auto* source = dynamic_cast<SOURCE_FILE*>(&file_);
    const bool mergeRuns = view_.style().fixedPitch();
    const bool markComments = document_.highlightComments();
    for (std::uint32_t i = 1; i <= lines_ && !pages.error(); ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        if (!line.continuation())
            line.beginLine(file_.displayLayout(n, mergeRuns, markComments));
        const bool hidden = document_.isLineHidden(n);
        const std::uint32_t number = source ? source->realLineOf(n).number : n;
        do {
            // Opens a page just before a row needs it. Starting a sheet can fail, so the error is
            // tested before drawing; the break leaves the inner loop and the outer condition then
            // stops the outer one.
            pages.ensurePage();
            if (pages.error())
                break;
            if (progress_)
                progress_->update(pages.pageNumber(),
                                  static_cast<int>(std::lround(100.0 * i / lines_)));
            line.printRow(0, pages.rowTop(), n, number, hidden);
            // May end the page, which is what the pageOpen() test below looks for.
            pages.advanceRow();
            // Cancel is looked at when a page is done: the page in hand is finished first.
            if (progress_ && !pages.pageOpen()) {
                progress_->dispatch();
                if (progress_->cancelled())
                    return false;
            }
        } while (line.continuation());
        if (progress_ && i % kLinesPerYield == 0)
            progress_->dispatch();
    }
    return true;
}

// Cancelling is tested first because it leaves no failed sheet result. Failures without a code of
// their own, such as output that could not be completed, get the general message.
void PageLoop::report(const PagePrinter& pages, bool cancelled) {
    if (cancelled)
        showNote(messages::kUserAbort, owner_);
    else if (pages.lastResult() == kSheetOutOfMemory)
        showError(messages::kNotEnoughMemory, owner_);
    else if (pages.lastResult() == kSheetOutOfDisk)
        showError(messages::kOutOfDisk, owner_);
    else
        showError(messages::kPrintingFailure, owner_);
}

} // namespace

bool printDocument(VIEWED_DOCUMENT& document, const PrintedView& shown, PrintDevice& device,
                   PrintProgress* progress, const Profile& profile, WindowHandle owner) {
    TEXT_FILE* file = document.file();
    // These tests also guard PageLoop, which uses the file without checking it again.
    if (!file || !file->lines() || file->lineCount() == 0) {
        showNote(messages::kNothingToPrint, owner);
        return false;
    }
    // Style, view and loop live for this one job, declared in this order because the loop refers
    // to the view, which is built on the style.
    ViewStyle style;
    PrintView view(style, profile, shown.showLineNumbers, shown.showNestings);
    PageLoop loop(document, view, device, progress, profile, owner);
    return loop.run();
}

} // namespace znl
