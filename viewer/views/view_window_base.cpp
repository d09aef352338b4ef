// The composite view: measuring and laying out the panes, geometry, scrolling, keys and the
// mouse behaviour of the panes.
#include "viewer/views/view_window_base.h"

#include "platform/gui/device_context.h"
#include "preprocess/source_file.h"
#include "settings/profile.h"
#include "viewer/document_layer/document_view.h"
#include "viewer/views/line_num_bar.h"
#include "viewer/views/nesting_bar.h"
#include "viewer/views/text_window.h"
#include "viewer/views/view_style.h"

#include <QResizeEvent>

#include <string>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace znl {

namespace {
/// Integer division rounding towards minus infinity: a point above the pane is on the row before.
int floorDivide(int value, int divisor) {
    // C++ division truncates towards zero, which would put pixel -1 on the same row as pixel 0.
    // With a divisor of 16, -1 gives quotient 0 and a remainder of opposite sign, so the result is
    // -1; -16 divides evenly and stays -1.
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Negative lines become 0 before the cast, since -1 would otherwise turn into 4294967295.
std::uint32_t toLine(int line) { return static_cast<std::uint32_t>(std::max(line, 0)); }

/// The "innermost block" level of a line-number double-click: deeper than any block.
constexpr std::uint32_t kInnermostLevel = 0xFFFF;
} // namespace

// The panes receive `*this` while the later members are still unset, so their constructors must
// not read the flags or widths. The bar width of five characters is an estimate that holds until
// relayout() measures the font.
ViewWindowBase::ViewWindowBase(QWidget* parent, ViewStyle& style)
    : QWidget(parent), DeviceView(style), text_(new TextWindow(*this)), numbers_(new LineNumBar(*this)),
      nestings_(new NestingBar(*this)), showNestings_(profile().showBlockNestings()),
      showLineNumbers_(profile().showLineNumberings()), lineNumBarWidth_(5 * toDeviceX(style.charWidth())),
      allowEdit_(profile().allowEdit()) {
    setObjectName("Zanola::ViewWindowBase");
}

ViewWindowBase::~ViewWindowBase() = default;

// The context is made on the text pane, so measurements follow that pane's device. The caller owns
// it until it is handed back through releaseDC().
DeviceContext* ViewWindowBase::acquireDC() { return new DeviceContext(static_cast<const QPaintDevice&>(*text_)); }

void ViewWindowBase::releaseDC(DeviceContext* dc) { delete dc; }

// The base call goes first because relayout() measures from what document() returns.
void ViewWindowBase::setDocument(DocumentView* document) {
    DeviceView::setDocument(document);
    relayout();
    repaintPanes();
}

bool ViewWindowBase::hasDocument() const { return document() != nullptr; }

// The plain view counts as active whenever it has a document; ViewWindow narrows this to the
// active document window.
bool ViewWindowBase::isActiveView() const { return hasDocument(); }

// Calls use() on every request, so callers should fetch the document here before reading it rather
// than through document().
DocumentView* ViewWindowBase::useDocument() const {
    DocumentView* shown = document();
    if (shown)
        shown->use();
    return shown;
}

// Gives 0 both without a view and without a file. The mouse and key handlers return on 0, which is
// what lets them dereference useDocument() and file() afterwards without another test.
int ViewWindowBase::lineCount() const {
    DocumentView* shown = useDocument();
    TEXT_FILE* text = shown ? shown->document().file() : nullptr;
    return text ? text->lineCount() : 0;
}

// ---- Layout ----

void ViewWindowBase::relayout() {
    DocumentView* shown = useDocument();
    // Without a usable context the line-number bar keeps its previous width, and the rest of the
    // layout still runs.
    if (const PreparedContext dc{*this}) {
        dc->selectFont(style().font());
        // Five digits at least, and as many as the file's last line number needs.
        const TEXT_FILE* text = shown ? shown->document().file() : nullptr;
        // Up to 99999 lines the bar has five digits, so its width doesn't jump between ordinary
        // files; 120000 lines give six. The number is measured as a string of eights, with one gap
        // on either side.
        const std::uint32_t widest = std::max<std::uint32_t>(text ? text->storedLineCount() : 0, 99999);
        const QString digits(static_cast<int>(std::to_string(widest).size()), u'8');
        lineNumBarWidth_ = toDeviceX(dc->textExtent(digits).width()) + 2 * toDeviceX(gapWidth());
    }
    // Calculated even while the nesting bar is hidden, so toggling it needs no new measurement.
    // Without a block list the width is 0; a step of 6 pixels and a depth of 4 give 24.
    const BLOCK_LIST* blocks = shown ? shown->document().blocks() : nullptr;
    nestingBarWidth_ = blocks ? toDeviceX(nestingStep()) * blocks->maxDepth() : 0;
    // The panes are placed first so that the text pane has its new size when it recomputes its
    // ranges.
    layoutPanes();
    recomputeRanges();
}

void ViewWindowBase::layoutPanes() {
    const int h = height(), w = width();
    // With line numbers off the bar is not hidden but shrinks to a strip of one gap plus a
    // sixteenth of an inch, 6 pixels at 96 per inch.
    const int left = showLineNumbers_ ? lineNumBarWidth_ : toDeviceX(gapWidth()) + pixelsPerInchX() / 16;
    const int nest = showNestings_ ? nestingBarWidth_ : 0;
    numbers_->setGeometry(0, 0, left, h);
    nestings_->setGeometry(left, 0, nest, h);
    nestings_->setVisible(showNestings_);
    // The text pane takes what the bars leave, and a window narrower than the bars gives it width
    // 0 instead of a negative one.
    text_->setGeometry(left + nest, 0, std::max(0, w - left - nest), h);
}

void ViewWindowBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Bar widths depend on the font and the document, not on the window size, so placing the panes
    // again is enough.
    layoutPanes();
}

void ViewWindowBase::recomputeRanges() { text_->recomputeRanges(); }

void ViewWindowBase::toggleLineNumbers() {
    showLineNumbers_ = !showLineNumbers_;
    layoutPanes();
}

void ViewWindowBase::toggleNestings() {
    showNestings_ = !showNestings_;
    layoutPanes();
}

void ViewWindowBase::setShowLineNumbers(bool shown) {
    // Goes through the virtual toggle so that an override's extra work runs too, but only when the
    // state really changes.
    if (shown != showLineNumbers_)
        toggleLineNumbers();
}

void ViewWindowBase::setShowNestings(bool shown) {
    if (shown != showNestings_)
        toggleNestings();
}

// ---- Geometry ----

int ViewWindowBase::firstVisibleLine() const { return text_->firstLine() + 1; }

int ViewWindowBase::lastVisibleLine(bool limit) const {
    const int last = firstVisibleLine() + text_->viewport()->height() / lineHeightPixels() + 1;
    return limit ? std::min(last, lineCount()) : last;
}

int ViewWindowBase::firstVisibleColumn() const { return text_->firstColumn() + 1; }

int ViewWindowBase::lastVisibleColumn() const {
    return firstVisibleColumn() + text_->viewport()->width() / charWidthPixels() + 1;
}

// The result is not limited to the document: a point above the pane or below the text gives a line
// before the first or after the last, so callers clamp or test it.
int ViewWindowBase::lineAt(int y) const { return firstVisibleLine() + floorDivide(y, lineHeightPixels()); }

// Can be 0 or less for a point left of column 1; callers that need a real column raise it to 1.
int ViewWindowBase::columnAt(int x) const { return floorDivide(x, charWidthPixels()) + text_->firstColumn() + 1; }

// The divisor is kept at 1 or more, so a step that rounds to 0 pixels can't divide by zero. With a
// step of 6, x = 13 is level 2.
int ViewWindowBase::nestingLevelAt(int x) const { return std::max(0, x / std::max(1, toDeviceX(nestingStep()))); }

// ---- Scrolling ----

void ViewWindowBase::scrollTo(int column, int line) { text_->scrollTo(column, line); }

void ViewWindowBase::scrollBy(int columns, int lines) { text_->scrollBy(columns, lines); }

void ViewWindowBase::ensureLineVisible(int line, bool centre) {
    const int first = firstVisibleLine(), last = lastVisibleLine(false);
    const int half = (last - first) / 2;
    if (line < first)
        scrollBy(0, centre ? line - first - half : line - first);
    else if (line > last - 2)
        scrollBy(0, centre ? line - last + half : line - last + 2);
}

void ViewWindowBase::ensureColumnsVisible(int from, int to, bool centre) {
    // The last visible column counts the partly shown one and the one after it; a column beyond
    // the last whole one is not in view (as a line beyond the last whole row is not).
    const int first = firstVisibleColumn(), lastWhole = lastVisibleColumn() - 2;
    int wanted = first;
    // The left edge takes precedence, so a range too wide for the pane shows its start when that
    // lay to the left. With columns 1 to 80 in view, a range ending at 100 gives 21 as the new
    // first column.
    if (from < first)
        wanted = from;
    else if (lastWhole < to)
        wanted = first + to - lastWhole;
    // Centres only when a scroll is needed and the range fits. For 95 to 100 in an 80-column view
    // starting at 1, the first column becomes 95 - 74 / 2 = 58, leaving 37 columns on either side.
    if (centre && wanted != first && lastWhole - first + 1 >= to - from + 1)
        wanted = from - (from + lastWhole - first - to) / 2;
    // Centring a range near the left margin can give a column below 1.
    wanted = std::max(wanted, 1);
    if (wanted != first)
        scrollTo(wanted, text_->firstLine() + 1);
}

void ViewWindowBase::textScrolled(int, int lines) {
    // The bars don't depend on the column, so a purely horizontal scroll leaves them alone.
    if (lines == 0)
        return;
    const int rows = numbers_->height() / lineHeightPixels();
    // Moving the existing pixels pays only while enough rows stay in view. With 30 rows, up to 21
    // lines are moved and more are repainted; with 10 rows or fewer, only single-line scrolls are
    // moved.
    const int threshold = rows <= 10 ? 1 : rows - 9;
    if (std::abs(lines) > threshold) {
        if (showNestings_)
            nestings_->update();
        numbers_->update();
        return;
    }
    // Scrolling down by 3 lines moves the bars' contents up, so with 16-pixel rows `dy` is -48.
    const int dy = -lines * lineHeightPixels();
    if (showNestings_)
        nestings_->scroll(0, dy);
    numbers_->scroll(0, dy);
}

// ---- Repaint requests ----

int ViewWindowBase::rowTop(int line) const {
    const int row = line - firstVisibleLine();
    // A partly shown bottom row still counts as in view.
    return row >= 0 && row * lineHeightPixels() < height() ? row * lineHeightPixels() : -1;
}

void ViewWindowBase::invalidateCurrentLineMarker() {
    DocumentView* shown = document();
    const int top = shown ? rowTop(shown->currentLine()) : -1;
    if (top >= 0)
        numbers_->update(0, top, numbers_->width(), lineHeightPixels());
}

void ViewWindowBase::invalidateRows(int first, int last, bool text, bool bars) {
    const int firstShown = firstVisibleLine(), lastShown = lastVisibleLine(false);
    const int from = std::max(first, firstShown);
    const int to = last <= 0 ? lastShown : std::min(last, lastShown);
    if (to < from)
        return;
    const int top = (from - firstShown) * lineHeightPixels();
    const int rowsHeight = (to - from + 1) * lineHeightPixels();
    if (text)
        text_->viewport()->update(0, top, text_->viewport()->width(), rowsHeight);
    if (bars) {
        numbers_->update(0, top, numbers_->width(), rowsHeight);
        if (showNestings_)
            nestings_->update(0, top, nestings_->width(), rowsHeight);
    }
}

void ViewWindowBase::invalidateTextBetween(int line1, int column1, int line2, int column2) {
    // The columns travel with their lines. On a single line nothing is swapped, so there the
    // columns must already be in order.
    if (line1 > line2) {
        std::swap(line1, line2);
        std::swap(column1, column2);
    }
    const int cell = charWidthPixels(), width = text_->viewport()->width();
    const auto cellsRect = [&](int line, int fromColumn, int toColumn) {
        const int top = rowTop(line);
        if (top < 0)
            return;
        // Both columns are included: with 8-pixel cells and no horizontal scroll, columns 5 to 7
        // cover pixels 32 to 56. A column below 1 stands for the pane's edge on that side.
        const int left = fromColumn < 1 ? 0 : (fromColumn - 1 - text_->firstColumn()) * cell;
        const int right = toColumn < 1 ? width : (toColumn - text_->firstColumn()) * cell;
        if (left < right)
            text_->viewport()->update(std::max(0, left), top, std::min(width, right) - std::max(0, left),
                                      lineHeightPixels());
    };
    if (line1 == line2) {
        cellsRect(line1, column1, column2);
        return;
    }
    cellsRect(line1, column1, 0);
    if (line2 - line1 > 1)
        invalidateRows(line1 + 1, line2 - 1, true, false);
    cellsRect(line2, 0, column2);
}

void ViewWindowBase::invalidateBlockRows(int line1, int line2) { invalidateRows(line1, line2, false, true); }

void ViewWindowBase::repaintPanes() {
    text_->viewport()->update();
    numbers_->update();
    nestings_->update();
}

// ---- Mouse ----

void ViewWindowBase::lineNumBarLeftDown(Qt::KeyboardModifiers modifiers, QPoint at) {
    const int count = lineCount();
    if (!isActiveView() || count == 0)
        return;
    DocumentView& shown = *useDocument();
    // A click below the last line counts as one on the last line.
    const auto line = toLine(std::clamp(lineAt(at.y()), 1, count));
    if (!(modifiers & Qt::ShiftModifier)) {
        shown.goToLine(line, DocumentView::kScrollIntoView);
        return;
    }
    // Shift+click selects whole lines from the current one to the clicked one, in either
    // direction. The current line is read before the selection is touched; with 20 current and a
    // click on 12, the selection runs from column 1 of 12 to the end of 20.
    const std::uint32_t current = shown.currentLine();
    shown.clearSelection();
    const std::uint32_t from = std::min(current, line), to = std::max(current, line);
    shown.extendSelection(from, 1);
    shown.extendSelection(to, DocumentView::kEndOfLine);
}

void ViewWindowBase::lineNumBarDoubleClick(Qt::KeyboardModifiers, QPoint at) {
    const int count = lineCount();
    if (!isActiveView() || count == 0)
        return;
    const int line = lineAt(at.y());
    // The line is not clamped here, because a double-click beyond the text means that no block
    // should stay selected.
    if (line < 1 || line > count)
        useDocument()->clearBlock();
    else
        useDocument()->selectBlock(toLine(line), kInnermostLevel, true);
}

void ViewWindowBase::lineNumBarRightDown(Qt::KeyboardModifiers, QPoint) {}

void ViewWindowBase::nestingBarLeftDown(Qt::KeyboardModifiers modifiers, QPoint at) {
    const int count = lineCount();
    if (!isActiveView() || count == 0)
        return;
    const auto line = toLine(std::clamp(lineAt(at.y()), 1, count));
    // Capped one below kInnermostLevel, so that a click far to the right can't be taken for a
    // request for the innermost block.
    const auto level = static_cast<std::uint32_t>(std::min(nestingLevelAt(at.x()), 0xFFFE));
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    useDocument()->selectBlock(line, level, !shift);
    // Must follow selectBlock(), since it reads the lines of the block selected there.
    if (shift)
        selectBlockLines();
}

void ViewWindowBase::selectBlockLines() {
    DocumentView& shown = *useDocument();
    std::uint32_t first = 0, last = 0;
    // Without a selected block the existing selection stays as it is.
    if (!shown.document().selectedBlockLines(&first, &last))
        return;
    shown.clearSelection();
    shown.extendSelection(first, 1);
    shown.extendSelection(last, DocumentView::kEndOfLine);
}

void ViewWindowBase::nestingBarDoubleClick(Qt::KeyboardModifiers modifiers, QPoint at) {
    // The second press acts like another single one, so quick clicks on the bar are not lost.
    nestingBarLeftDown(modifiers, at);
}

void ViewWindowBase::nestingBarRightDown(Qt::KeyboardModifiers, QPoint) {}

void ViewWindowBase::textLeftDown(Qt::KeyboardModifiers modifiers, QPoint at) {
    const int count = lineCount();
    if (!isActiveView() || count == 0)
        return;
    DocumentView& shown = *useDocument();
    const auto line = toLine(std::clamp(lineAt(at.y()), 1, count));
    const int column = columnAt(at.x());
    if (modifiers & Qt::ShiftModifier) {
        shown.extendSelection(line, column > 0 ? column : 1);
    } else {
        shown.goToLine(line, DocumentView::kScrollIntoView);
        shown.clearSelection();
    }
    // Set only once the press has passed the checks above; textMouseMove() extends the selection
    // only while this is set.
    capturing_ = true;
}

void ViewWindowBase::textLeftUp(Qt::KeyboardModifiers, QPoint) { capturing_ = false; }

void ViewWindowBase::textRightDown(Qt::KeyboardModifiers, QPoint at) {
    // As editors do, the menu that follows is about the line clicked: the caret goes there first,
    // unless the click falls in the selection, which the menu may want (Copy).
    const int count = lineCount();
    if (!isActiveView() || count == 0)
        return;
    DocumentView& shown = *useDocument();
    const auto line = toLine(std::clamp(lineAt(at.y()), 1, count));
    const Selection& selection = shown.document().selection();
    // Only lines are compared, so a click beside the selected text on one of its lines also keeps
    // the selection. The anchor may lie below the caret, hence the minimum and maximum.
    if (!selection.empty() && line >= std::min(selection.anchor.line, selection.caret.line) &&
        line <= std::max(selection.anchor.line, selection.caret.line))
        return;
    shown.goToLine(line, DocumentView::kScrollIntoView);
    shown.clearSelection();
}

void ViewWindowBase::textMouseMove(Qt::MouseButtons buttons, QPoint at) {
    const int count = lineCount();
    if (!isActiveView() || count == 0 || !(buttons & Qt::LeftButton) || !capturing_)
        return;
    const QSize client = text_->viewport()->size();
    // One step per mouse message, so holding the mouse outside keeps scrolling while it moves.
    scrollBy(at.x() < 0 ? -1 : at.x() >= client.width() ? 1 : 0, at.y() < 0 ? -1 : at.y() >= client.height() ? 1 : 0);
    // Worked out after the scroll, because lineAt() and columnAt() depend on the first visible
    // line and column.
    const auto line = toLine(std::clamp(lineAt(at.y()), 1, count));
    useDocument()->extendSelection(line, std::max(columnAt(at.x()), 1));
}

void ViewWindowBase::textDoubleClick(Qt::KeyboardModifiers, QPoint at) {
    const int count = lineCount();
    const int line = lineAt(at.y());
    // A double-click outside the text selects nothing, so the line is tested rather than clamped.
    if (!isActiveView() || count == 0 || line < 1 || line > count)
        return;
    DocumentView& shown = *useDocument();
    std::size_t start = 0;
    const char* word = shown.document().file()->wordAtColumn(toLine(line), columnAt(at.x()), &start);
    if (!word || !*word)
        return;
    const int length = static_cast<int>(std::strlen(word));
    shown.clearSelection();
    shown.extendSelection(toLine(line), start);
    // The end column is included: a word of 3 characters starting at column 5 is selected from 5
    // to 7.
    shown.extendSelection(toLine(line), start + length - 1);
}

// ---- Keys ----

bool ViewWindowBase::keyNavigation(int key) {
    const int count = lineCount();
    if (!isActiveView() || count == 0)
        return false;
    DocumentView& shown = *useDocument();
    // 32 bits and clamped: a current line scrolled out of sight must not wrap at 16 bits.
    const int current = shown.currentLine();
    const int page = text_->pageLines();
    const auto goTo = [&](int line) { shown.goToLine(toLine(std::clamp(line, 1, count)), DocumentView::kScrollIntoView); };
    switch (key) {
    case Qt::Key_PageUp:
        if (firstVisibleLine() - 1 - page >= 0) {
            scrollBy(0, -page);
            goTo(current - page);
        } else {
            goTo(1);
        }
        return true;
    case Qt::Key_PageDown:
        // The same test towards the end: when a full page would pass the scroll range, the key
        // goes to the last line.
        if (text_->firstLine() + page <= text_->lineRange()) {
            scrollBy(0, page);
            goTo(current + page);
        } else {
            goTo(count);
        }
        return true;
    case Qt::Key_End: {
        // Home and End scroll sideways and leave the current line alone. An empty line has width
        // 0, which ensureColumnsVisible() raises to column 1.
        const int width = shown.document().file()->lineWidth(toLine(current));
        ensureColumnsVisible(width, width, false);
        return true;
    }
    case Qt::Key_Home:
        ensureColumnsVisible(1, 1, false);
        return true;
    case Qt::Key_Left:
        scrollBy(-1, 0);
        return true;
    case Qt::Key_Right:
        scrollBy(1, 0);
        return true;
    case Qt::Key_Up:
        // At the first line the key does nothing but still counts as used, as Down does at the
        // last.
        if (current > 1)
            goTo(current - 1);
        return true;
    case Qt::Key_Down:
        if (current < count)
            goTo(current + 1);
        return true;
    default:
        return false;
    }
}

} // namespace znl
