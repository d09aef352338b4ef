// The document behind every document window: the text with its preprocessing results and the
// state of the view the user works in, swapped with the other views that show the same document.
#pragma once

#include "document/selection.h"
#include "document/view_state.h"
#include "platform/core/memory.h"
#include "platform/core/ui.h"
#include "preprocess/line_numbers.h"
#include "preprocess/processed_document.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace znl {

/// Lives while it has users, each holding a `DocumentUse`: the last one to go destroys the
/// document. The document holds the state of its current view only; `setCurrentView` parks that
/// state in the view's `ViewState` and loads the next one's.
///
/// Line numbers are those of the text file's operations: visible indexes while the document shows
/// its included lines only.
class VIEWED_DOCUMENT : public PROCESSED_DOCUMENT {
public:
    /// A document with an empty source file and no user, owned by the caller until its first user
    /// takes it over (a document whose file cannot be loaded just goes); null when memory is
    /// exhausted. `useRecentList`: the document takes part in the recent-files list.
    static Owned<VIEWED_DOCUMENT> create(bool useRecentList);

    std::uint32_t users() const { return users_; }

    /// Parks the current state in the current view and loads `view`'s parked state; a view that
    /// was never parked (or null) loads nothing and takes the state as it stands. Returns the
    /// previous current view.
    ViewState* setCurrentView(ViewState* view);
    ViewState* currentView() const { return currentView_; }

    // The selection of the current view.
    /// Extends the selection to display column `column` of `line` (or starts one there).
    void selectTo(std::uint32_t line, int column);
    void clearSelection() { selection_.clear(); }
    const Selection& selection() const { return selection_; }
    bool selectedLines(bool wholeLines, std::uint32_t* first, std::uint32_t* last) const {
        return selection_.selectedLines(wholeLines, first, last);
    }
    /// The selected text when the selection lies on one line.
    std::optional<std::string> selectedText();
    /// Puts the selection on the clipboard; `window` owns the error boxes. See clipboard_copy.h.
    [[nodiscard]] bool copySelection(WindowHandle window);

    // The selected block of the current view.
    /// Selects the block at `depth` around `line` (or the innermost one around it); with `toggle`
    /// choosing the selected block again clears it. Without blocks nothing is selected.
    void selectBlockAt(std::uint32_t line, std::uint32_t depth, bool toggle);
    void clearSelectedBlock() { selectedBlock_.clear(); }
    /// The selected block, or null.
    const Block* selectedBlock() const;
    /// The first and last line of the selected block as the views count them; false without one.
    bool selectedBlockLines(std::uint32_t* first, std::uint32_t* last) const;
    bool isLineInSelectedBlock(std::uint32_t line) const;
    /// Whether `line` is excluded by conditional compilation (never while every line is included).
    bool isLineHidden(std::uint32_t line) const;

    // Lines as a view in `complete` mode counts them, which need not be the document's own mode
    // (a parked view keeps its own).
    /// The real line of `line`.
    RealLine realLineOf(std::uint32_t line, bool complete) const;
    /// Real line `real` as that view counts it.
    std::uint32_t shownLineOf(RealLine real, bool complete) const;

    // The rest of the view state.
    /// The view's current line: 1 after loading, 0 without lines.
    std::uint32_t topLine() const { return topLine_; }
    void setTopLine(std::uint32_t line) { topLine_ = line; }
    bool showTabs() const { return showTabs_; }
    void setShowTabs(bool shown) { showTabs_ = shown; }
    /// Comments drawn in their own colours.
    bool highlightComments() const { return highlightComments_; }
    void setHighlightComments(bool highlighted) { highlightComments_ = highlighted; }
    /// The tab size proposed for tab conversion.
    std::uint32_t newTabSize() const { return newTabSize_; }
    void setNewTabSize(std::uint32_t size) { newTabSize_ = size; }

    // Hooks of the handle and the run.
    void loaded() override;
    void unloaded() override;
    void beforeChange() override { clearSelection(); }
    void afterChange() override { clearSelection(); }
    void lineInserted(std::uint32_t line, bool before) override;
    void lineDeleted(std::uint32_t line) override;
    void runStarting() override;
    void runFinished(bool success) override;

private:
    explicit VIEWED_DOCUMENT(bool useRecentList);
    ~VIEWED_DOCUMENT() override;
    friend struct ReleaseOwned;
    friend class DocumentUse;
    template <class T, class... Args> friend Owned<T> makeOwnedWithRoom(std::size_t, Args&&...);

    void use() { ++users_; }
    /// One user less; `view` stops being the current view. At no users the document is destroyed.
    void release(ViewState* view);
    void park(ViewState& view) const;
    void load(ViewState& view);
    /// The block list is about to go: no state may keep a block of it.
    void forgetBlocks();

    Selection selection_;
    std::uint32_t topLine_ = 0;
    bool showTabs_;
    bool highlightComments_ = false;
    std::uint32_t newTabSize_;
    /// Read only while a block list exists: a list may be freed without telling this layer, but
    /// a new one only comes from a run, whose `runFinished(true)` forgets the old one first.
    SelectedBlock selectedBlock_;
    /// Counts the block lists forgotten, so that a parked block of an older list is never loaded.
    std::uint32_t blocksGeneration_ = 0;
    std::uint32_t users_ = 0;
    ViewState* currentView_ = nullptr;
    /// The view current when the run started, and its top line as a real line while that view
    /// still exists.
    ViewState* runView_ = nullptr;
    RealLine runTopLine_;
    bool runTopLineKept_ = false;
};

/// One user's hold on a document: counts the user in when made and out when it goes, and the last
/// hold to go destroys the document. `view` is the user's state (null for none): with the hold it
/// stops being the document's current view.
class DocumentUse {
public:
    DocumentUse() = default;
    /// The first user of a fresh document, without a view; no hold for a null document.
    explicit DocumentUse(Owned<VIEWED_DOCUMENT> fresh) : document_(fresh.release()) {
        if (document_)
            document_->use();
    }
    /// One more user of `document`.
    DocumentUse(VIEWED_DOCUMENT& document, ViewState* view) : document_(&document), view_(view) {
        document_->use();
    }
    DocumentUse(DocumentUse&& other) noexcept
        : document_(std::exchange(other.document_, nullptr)), view_(other.view_) {}
    DocumentUse& operator=(DocumentUse&& other) noexcept {
        if (this != &other) {
            reset();
            document_ = std::exchange(other.document_, nullptr);
            view_ = other.view_;
        }
        return *this;
    }
    ~DocumentUse() { reset(); }

    /// Counts the user out now; the document may be gone afterwards.
    void reset() {
        if (VIEWED_DOCUMENT* document = std::exchange(document_, nullptr))
            document->release(view_);
    }
    VIEWED_DOCUMENT* get() const { return document_; }
    VIEWED_DOCUMENT* operator->() const { return document_; }
    VIEWED_DOCUMENT& operator*() const { return *document_; }
    explicit operator bool() const { return document_ != nullptr; }

private:
    VIEWED_DOCUMENT* document_ = nullptr;
    ViewState* view_ = nullptr;
};

} // namespace znl
