// Users and the current view of a viewed document, its view state, and the hooks that keep that
// state in step with loading, edits and runs.
#include "document/viewed_document.h"

#include "document/clipboard_copy.h"
#include "platform/core/memory.h"
#include "preprocess/source_file.h"
#include "preprocess/visible_map.h"
#include "settings/profile.h"

namespace znl {

// Holds one set of view state, that of the current view, and exchanges it with the views' parked
// records when another view becomes current. Loading, unloading, line edits and successful runs
// reset the parts they make stale, and a generation counter extends the reset of the selected
// block to records parked earlier. A run is bracketed by two hooks that carry the top line across
// as a real line, because visible indexes change with the visible map. The user count decides when
// the document closes and destroys itself.
VIEWED_DOCUMENT::VIEWED_DOCUMENT(bool useRecentList)
    : PROCESSED_DOCUMENT(useRecentList),
      showTabs_(profile().showTabs()),
      newTabSize_(static_cast<std::uint32_t>(profile().newTabSize())) {}

VIEWED_DOCUMENT::~VIEWED_DOCUMENT() = default;

Owned<VIEWED_DOCUMENT> VIEWED_DOCUMENT::create(bool useRecentList) {
    Owned<VIEWED_DOCUMENT> document = makeOwned<VIEWED_DOCUMENT>(useRecentList);
    // No user has been counted yet, so the owning pointer alone disposes of the document on this
    // failure.
    if (document && !document->createTextFile())
        return nullptr;
    return document;
}

void VIEWED_DOCUMENT::release(ViewState* view) {
    if (view && view == currentView_)
        currentView_ = nullptr;
    // The view can go while its run is still under way. Clearing the pointer keeps runFinished
    // from writing to a dead record; clearing the flag keeps it from giving this view's line to
    // whichever view is current by then.
    if (view && view == runView_) {
        runView_ = nullptr;
        runTopLineKept_ = false;
    }
    if (users_ > 0)
        --users_;
    if (users_ == 0) {
        close(true); // the document is finally closed: its path goes to the front of the recent files
        // Destroys this object, so no member may be touched afterwards.
        ReleaseOwned()(this);
    }
}

ViewState* VIEWED_DOCUMENT::setCurrentView(ViewState* view) {
    ViewState* previous = currentView_;
    if (view == previous)
        return previous;
    // Parking comes before loading because load overwrites the very members that park saves.
    if (previous)
        park(*previous);
    if (view && view->isParked())
        load(*view);
    currentView_ = view;
    return previous;
}

void VIEWED_DOCUMENT::park(ViewState& view) const {
    view.selection = selection_;
    view.topLine = topLine_;
    view.showTabs = showTabs_;
    view.highlightComments = highlightComments_;
    view.showComplete = showComplete();
    view.selectedBlock = selectedBlock_;
    view.blocksGeneration = blocksGeneration_;
    view.markParked();
}

void VIEWED_DOCUMENT::load(ViewState& view) {
    selection_ = view.selection;
    topLine_ = view.topLine;
    showTabs_ = view.showTabs;
    highlightComments_ = view.highlightComments;
    setShowComplete(view.showComplete);
    // A block parked at generation 3 is dropped if a load or run has since raised the counter to
    // 4, as it belongs to a list that was given up.
    selectedBlock_ = view.blocksGeneration == blocksGeneration_ ? view.selectedBlock : SelectedBlock{};
    view.clearParked();
}

void VIEWED_DOCUMENT::selectTo(std::uint32_t line, int column) {
    if (TEXT_FILE* text = file())
        selection_.selectTo(*text, line, column);
}

std::optional<std::string> VIEWED_DOCUMENT::selectedText() {
    TEXT_FILE* text = file();
    return text ? selection_.selectedText(*text) : std::nullopt;
}

bool VIEWED_DOCUMENT::copySelection(WindowHandle window) {
    TEXT_FILE* text = file();
    // Without a text there is nothing to copy, and that counts as success.
    return !text || znl::copySelection(*text, selection_, window);
}

void VIEWED_DOCUMENT::selectBlockAt(std::uint32_t line, std::uint32_t depth, bool toggle) {
    const SOURCE_FILE* text = sourceFile();
    if (blocks() && text)
        selectedBlock_.select(*blocks(), *text, line, depth, toggle);
    else
        selectedBlock_.clear();
}

const Block* VIEWED_DOCUMENT::selectedBlock() const { return blocks() ? selectedBlock_.block() : nullptr; }

bool VIEWED_DOCUMENT::selectedBlockLines(std::uint32_t* first, std::uint32_t* last) const {
    const Block* block = selectedBlock();
    const SOURCE_FILE* text = sourceFile();
    if (!block || !text)
        return false;
    const RealLine lastReal{static_cast<std::uint32_t>(block->firstLine + block->lineCount - 1u)};
    *first = text->lineOfReal({block->firstLine});
    *last = text->lineOfReal(lastReal);
    // A hidden last line ends the block at the included line before it.
    if (text->showsIncludedOnly() && text->visibleMap()->isHidden(lastReal) && lastReal <= text->visibleMap()->lastReal())
        --*last;
    return true;
}

bool VIEWED_DOCUMENT::isLineInSelectedBlock(std::uint32_t line) const {
    const SOURCE_FILE* text = sourceFile();
    return blocks() && text && selectedBlock_.contains(*text, line);
}

bool VIEWED_DOCUMENT::isLineHidden(std::uint32_t line) const {
    const SOURCE_FILE* text = sourceFile();
    if (!text || !text->visibleMap())
        return false;
    const RealLine real = text->realLineOf(line);
    // A line without a real counterpart (number 0) counts as not hidden, and the map is not asked
    // about it.
    return real.number != 0 && text->visibleMap()->isHidden(real);
}

RealLine VIEWED_DOCUMENT::realLineOf(std::uint32_t line, bool complete) const {
    const SOURCE_FILE* text = sourceFile();
    if (complete || !text || !text->visibleMap())
        return {line};
    // Asks the map itself, since the text's own conversion follows the document's mode and not
    // `complete`.
    return text->visibleMap()->realLine({line});
}

std::uint32_t VIEWED_DOCUMENT::shownLineOf(RealLine real, bool complete) const {
    const SOURCE_FILE* text = sourceFile();
    if (complete || real.number == 0 || !text || !text->visibleMap())
        return real.number;
    return text->visibleMap()->visibleIndex(real).number;
}

void VIEWED_DOCUMENT::forgetBlocks() {
    selectedBlock_.clear();
    // Parked records are not reachable from here; the new number makes load reject their blocks
    // later.
    ++blocksGeneration_;
}

void VIEWED_DOCUMENT::loaded() {
    PROCESSED_DOCUMENT::loaded();
    forgetBlocks();
    clearSelection();
    topLine_ = 1;
    setShowComplete(profile().showComplete());
}

void VIEWED_DOCUMENT::unloaded() {
    PROCESSED_DOCUMENT::unloaded();
    forgetBlocks();
    clearSelection();
    topLine_ = 0;
}

void VIEWED_DOCUMENT::lineInserted(std::uint32_t line, bool before) {
    PROCESSED_DOCUMENT::lineInserted(line, before);
    // The endpoints hold line numbers and character indexes, which may name other text after the
    // edit.
    clearSelection();
}

void VIEWED_DOCUMENT::lineDeleted(std::uint32_t line) {
    PROCESSED_DOCUMENT::lineDeleted(line);
    clearSelection();
}

void VIEWED_DOCUMENT::runStarting() {
    const SOURCE_FILE* text = sourceFile();
    runView_ = currentView_;
    runTopLine_ = text ? text->realLineOf(topLine_) : RealLine{topLine_};
    runTopLineKept_ = true;
}

void VIEWED_DOCUMENT::runFinished(bool success) {
    if (success) {
        // The new visible map is in place; the old blocks go right after this hook.
        clearSelection();
        forgetBlocks();
        // A background run lets the user switch to another view of this document meanwhile:
        // the line belongs to the view that was current at the start, parked now.
        if (runTopLineKept_ && runView_ && runView_ != currentView_) {
            // The clearing above reached only the current view's selection, so the parked one is
            // cleared here, and the line is counted in that view's own mode.
            runView_->selection.clear();
            runView_->topLine = shownLineOf(runTopLine_, runView_->showComplete);
        } else if (runTopLineKept_) {
            topLine_ = shownLineOf(runTopLine_, showComplete());
        }
    }
    // Also done after a failed run, which otherwise leaves selection, block and top line as they
    // were.
    runView_ = nullptr;
    runTopLineKept_ = false;
}

} // namespace znl
