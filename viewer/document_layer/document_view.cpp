// The operations of a document view: take over the document, act, repaint the view window.
#include "viewer/document_layer/document_view.h"

#include "document/document_run_setup.h"
#include "platform/core/wait_cursor.h"
#include "preprocess/run.h"
#include "preprocess/source_file.h"
#include "preprocess/visible_map.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/document_observer.h"

#include <algorithm>

namespace znl {

namespace {
// Reported by `tabSize()` while the document has no text file to ask.
constexpr std::uint32_t kTabSizeWithoutText = 4;

// The runner used while no other is installed. `setup` stays alive until the run returns, because
// the run works from its settings, and a failed `prepare` ends the attempt before any run starts.
class FullRunner : public DocumentRunner {
public:
    bool run(PROCESSED_DOCUMENT& document, const IncludeContext* context) override {
        DocumentRunSetup setup;
        if (!setup.prepare(document))
            return false;
        // Predefines are passed to the full run alone; a run in an include context gets just the
        // settings.
        return context ? runInContext(document, *context, setup.settings())
                       : runFull(document, setup.settings(), setup.predefines());
    }
};

FullRunner fullRunner;
DocumentRunner* installedRunner = nullptr;

DocumentRunner& runner() { return installedRunner ? *installedRunner : fullRunner; }
} // namespace

DocumentRunner::~DocumentRunner() = default;

// Hands back the previous runner so that a caller can put it back later; null stands for the
// built-in runner. Only the pointer is kept, so the replacement must outlive its installation.
DocumentRunner* setDocumentRunner(DocumentRunner* replacement) {
    DocumentRunner* previous = installedRunner;
    installedRunner = replacement;
    return previous;
}

DocumentView::DocumentView(VIEWED_DOCUMENT& document) : document_(document, &state_) {}

DocumentView::~DocumentView() {
    // A window still showing this view would paint from it after it is gone.
    if (window_ && window_->shownView() == this)
        window_->showView(nullptr, nullptr);
}

void DocumentView::attachViewWindow(DocumentDisplay* window) { window_ = window; }

bool DocumentView::isValid() const { return static_cast<bool>(document_); }

// Makes this view's state the one the document works on. Several views can share a document, so an
// operation calls this before it touches the caret, selection or block; otherwise it would act on
// another view's state.
void DocumentView::use() {
    if (document_->currentView() != &state_)
        document_->setCurrentView(&state_);
}

std::uint32_t DocumentView::tabSize() const {
    const TEXT_FILE* text = document_->file();
    return text ? text->tabSize() : kTabSizeWithoutText;
}

// While another view is the document's current one, this view's line is read from its own parked
// state. In the other cases the document holds it.
std::uint32_t DocumentView::currentLine() const {
    const bool parked = document_->currentView() != &state_ && state_.isParked();
    return parked ? state_.topLine : document_->topLine();
}

RealLine DocumentView::realLineOf(std::uint32_t line) const {
    const SOURCE_FILE* text = document_->sourceFile();
    return text ? text->realLineOf(line) : RealLine{line};
}

// A real line of 0, or a document without text, passes through unchanged. The result is capped at
// the last line: with 100 shown lines, a `lineOfReal` of 101 becomes 100.
std::uint32_t DocumentView::shownLineOfReal(RealLine real) const {
    SOURCE_FILE* text = document_->sourceFile();
    if (!text || real.number == 0)
        return real.number;
    return std::min(text->lineOfReal(real), text->lineCount());
}

void DocumentView::freeSymbolList() {
    use();
    document_->freeSymbolTable();
}

void DocumentView::freePreprocessInfo() {
    // The run's results are still being made from the map and the blocks.
    if (document_->processing())
        return;
    use();
    // The real line has to be read before the visible map goes, because shown numbers are counted
    // through that map. It is turned back into a shown line once the map is gone, so the caret
    // stays on the same text.
    const RealLine real = realLineOf(currentLine());
    document_->clearSelection();
    document_->clearSelectedBlock();
    document_->freeBlocks();
    if (SOURCE_FILE* text = document_->sourceFile())
        text->replaceVisibleMap(nullptr);
    document_->setTopLine(shownLineOfReal(real));
    if (window_) {
        window_->relayout();
        window_->repaintAll();
    }
}

// The common gate of the edits: nothing is edited during a run, and otherwise this view becomes
// current first. Callers test it before the document's own edit, so a refusal leaves the text
// untouched.
bool DocumentView::beforeEdit() {
    if (document_->processing())
        return false;
    use();
    return true;
}

// Every row from the edit down may have moved, and a last row of 0 means to the bottom. Starting
// at the smaller line also covers the current line's marker: an edit at 20 with the caret at 12
// repaints from 12.
void DocumentView::afterLineCountEdit(std::uint32_t line) {
    document_->clearSelection();
    if (window_) {
        window_->relayout();
        window_->repaintRows(std::min(line, currentLine()), 0);
    }
}

bool DocumentView::insertLine(bool before, std::uint32_t line, const char* text) {
    if (!beforeEdit() || !document_->insertLine(before, line, text))
        return false;
    afterLineCountEdit(line);
    return true;
}

bool DocumentView::deleteLine(std::uint32_t line) {
    if (!beforeEdit() || !document_->deleteLine(line))
        return false;
    afterLineCountEdit(line);
    return true;
}

bool DocumentView::joinLines(std::uint32_t line) {
    if (!beforeEdit() || !document_->joinLines(line))
        return false;
    afterLineCountEdit(line);
    return true;
}

bool DocumentView::replaceLine(std::uint32_t line, const char* text) {
    if (!beforeEdit())
        return false;
    TEXT_FILE* file = document_->file();
    // Taken before the edit, since the replacement may change the number of lines. An equal count
    // afterwards means that repainting the one text row is enough.
    const std::uint32_t countBefore = file ? file->lineCount() : 0;
    if (!document_->replaceLine(line, text))
        return false;
    document_->clearSelection();
    if (!window_)
        return true;
    if (file->lineCount() != countBefore) {
        window_->relayout();
        window_->repaintRows(line, 0);
    } else {
        window_->repaintTextRows(line, line);
    }
    return true;
}

void DocumentView::setTabSize(std::uint32_t size) {
    use();
    TEXT_FILE* text = document_->file();
    if (!text || size == tabSize())
        return;
    text->setTabSize(size);
    if (window_) {
        window_->relayout();
        window_->repaintText();
    }
}

// Leaves the tab size in use alone; `convertTabs` reads this size when it converts to the new one.
void DocumentView::setNewTabSize(std::uint32_t size) {
    use();
    document_->setNewTabSize(size);
}

void DocumentView::setShowTabs(bool shown) {
    use();
    if (document_->showTabs() == shown)
        return;
    document_->setShowTabs(shown);
    if (window_)
        window_->repaintText();
}

void DocumentView::setHighlightComments(bool highlighted) {
    use();
    if (document_->highlightComments() == highlighted)
        return;
    document_->setHighlightComments(highlighted);
    if (window_)
        window_->repaintText();
}

void DocumentView::setShowComplete(bool complete) {
    use();
    if (document_->showComplete() == complete)
        return;
    const RealLine real = realLineOf(currentLine());
    // The selection's ends are line numbers of the old counting.
    document_->clearSelection();
    document_->setShowComplete(complete);
    document_->setTopLine(shownLineOfReal(real));
    if (window_) {
        window_->relayout();
        window_->repaintAll();
    }
}

void DocumentView::goToLine(std::uint32_t line, int mode) {
    use();
    TEXT_FILE* text = document_->file();
    const std::uint32_t count = text ? text->lineCount() : 0;
    // Keeps the target within the text: with 100 lines, 0 becomes 1 and 250 becomes 100. Without
    // lines the result is 0, and the scroll below is skipped.
    line = std::min(std::max<std::uint32_t>(line, 1), count);
    // The marker is repainted on both sides of the move, first to clear the box at the old line
    // and then to draw it at the new one.
    if (window_)
        window_->repaintCurrentLineMarker();
    document_->setTopLine(line);
    if (!window_)
        return;
    window_->repaintCurrentLineMarker();
    if (mode != kCaretOnly && line != 0)
        window_->ensureLineVisible(line, mode == kCentre);
}

void DocumentView::selectBlock(std::uint32_t line, std::uint32_t level, bool toggle) {
    use();
    std::uint32_t oldFirst = 0, oldLast = 0, newFirst = 0, newLast = 0;
    const bool hadBlock = document_->selectedBlockLines(&oldFirst, &oldLast);
    if (line == 0)
        document_->clearSelectedBlock();
    else
        document_->selectBlockAt(line, level, toggle);
    const bool hasBlock = document_->selectedBlockLines(&newFirst, &newLast);
    if (!window_ || (!hadBlock && !hasBlock))
        return;
    // A missing block borrows the other one's range, so its zeros don't stretch the repaint. With
    // both present the span covers the two: 10 to 20 and 15 to 40 repaint rows 10 to 40.
    if (!hadBlock) {
        oldFirst = newFirst;
        oldLast = newLast;
    } else if (!hasBlock) {
        newFirst = oldFirst;
        newLast = oldLast;
    }
    window_->repaintRows(std::min(oldFirst, newFirst), std::max(oldLast, newLast));
}

void DocumentView::extendSelection(std::uint32_t line, int column) {
    use();
    // This must be a copy, as the selection changes below and the two are compared to find the
    // rows to repaint.
    const Selection before = document_->selection();
    if (line == 0)
        document_->clearSelection();
    else
        document_->selectTo(line, column);
    const Selection& after = document_->selection();
    if (!window_ || (before.empty() && after.empty()))
        return;
    std::uint32_t first = 0xFFFF, last = 0;
    if (!before.empty() && !after.empty() && before.anchor == after.anchor) {
        // Grown or shrunk at the caret's end: only the lines between the two carets change.
        first = std::min(before.caret.line, after.caret.line);
        last = std::max(before.caret.line, after.caret.line);
    } else {
        // With different anchors, or one selection empty, the span covers each selection that
        // isn't empty: 5 to 8 and 20 to 22 give rows 5 to 22.
        for (const Selection* selection : {&before, &after}) {
            if (selection->empty())
                continue;
            first = std::min({first, selection->anchor.line, selection->caret.line});
            last = std::max({last, selection->anchor.line, selection->caret.line});
        }
    }
    window_->repaintTextRows(first, last);
}

bool DocumentView::convertTabs(bool toNewSize) {
    if (!document_->file() || documentBusy())
        return false;
    use();
    bool converted;
    {
        // The inner block ends the wait cursor before the view is updated.
        WaitCursor wait;
        converted = document_->convertTabs(toNewSize ? document_->newTabSize() : 0);
    }
    if (!converted)
        return false;
    // The view takes over the size the text was converted to, so that the tabs line up with it.
    if (toNewSize)
        setTabSize(document_->newTabSize());
    clearSelection();
    if (window_)
        window_->repaintText();
    return true;
}

bool DocumentView::preprocess(const IncludeContext* context) {
    if (!document_->file() || busy_)
        return false;
    use();
    WaitCursor wait;
    // Set before observers are told, so they already find the view busy, and it also turns away a
    // second `preprocess` call made while the run is going on.
    busy_ = true;
    notifyDocumentChanged(*document_); // its views wait for the run now
    const bool done = runner().run(*document_, context);
    busy_ = false;
    return done;
}

} // namespace znl
