// One place's handle on a shared document: every operation on the document goes through it.
#pragma once

#include "document/view_state.h"
#include "document/viewed_document.h"

#include <cstdint>

namespace znl {

class DocumentDisplay;
class IncludeContext;

/// Makes itself the document's current user before it acts (parking the previous user's state),
/// acts, then repaints its view window, if it has one. Line numbers are those of the document's
/// text operations: visible indexes while excluded lines are left out.
///
/// Counts itself among the document's users for its lifetime; the last view to go destroys the
/// document. A view must not be destroyed while `closable()` is false: its own run, or a run of
/// its document, still works on it from a time slice of the user interface.
class DocumentView {
public:
    /// Goes-to modes: move only the caret, scroll as little as needed, centre the line.
    enum GoToMode : int { kCaretOnly = 0, kScrollIntoView = 1, kCentre = 2 };
    /// The column of `extendSelection` that stands for the end of a line.
    static constexpr int kEndOfLine = -1;

    explicit DocumentView(VIEWED_DOCUMENT& document);
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    virtual void attachViewWindow(DocumentDisplay* window);
    virtual ~DocumentView();
    virtual bool isValid() const;
    virtual void freeSymbolList();
    virtual void freePreprocessInfo();
    // Edits: false, with nothing changed or repainted, while the document is being processed or
    // when the text refuses.
    virtual bool insertLine(bool before, std::uint32_t line, const char* text = "");
    virtual bool deleteLine(std::uint32_t line);
    virtual bool joinLines(std::uint32_t line);
    virtual bool replaceLine(std::uint32_t line, const char* text);
    virtual void setTabSize(std::uint32_t size);
    virtual void setNewTabSize(std::uint32_t size);
    virtual void setShowTabs(bool shown);
    virtual void setHighlightComments(bool highlighted);
    virtual void setShowComplete(bool complete);
    /// Makes `line` current: 0 counts as 1, a line beyond the end as the last one.
    virtual void goToLine(std::uint32_t line, int mode);
    /// Line 0 clears the selected block; with `toggle` choosing the selected block again clears it.
    virtual void selectBlock(std::uint32_t line, std::uint32_t level, bool toggle);
    void clearBlock() { selectBlock(0, 0, false); }
    /// Line 0 clears the selection.
    virtual void extendSelection(std::uint32_t line, int column);
    void clearSelection() { extendSelection(0, 0); }
    /// To the document's new tab size, or with `toNewSize` false to blanks only. True when the
    /// text changed.
    virtual bool convertTabs(bool toNewSize);
    /// A run from `context` (an included file's place in its includer's table) or a full run.
    virtual bool preprocess(const IncludeContext* context);

    VIEWED_DOCUMENT& document() const { return *document_; }
    DocumentDisplay* viewWindow() const { return window_; }
    ViewState& viewState() { return state_; }
    /// True during this view's own run.
    bool busy() const { return busy_; }
    /// Whether the document is being processed (by this view or another one).
    bool documentBusy() const { return busy_ || document_->processing(); }
    bool closable() const { return !documentBusy(); }
    /// The text's tab size, 4 without a text.
    std::uint32_t tabSize() const;
    /// This view's current line, whether it is the document's current user or parked.
    std::uint32_t currentLine() const;

    /// Makes this view the document's current user unless it is already.
    void use();

    /// The shown line of real line `real` as the document counts now, at most the last line: a
    /// real line taken before the numbering changed finds its text line again.
    std::uint32_t shownLineOfReal(RealLine real) const;
    /// The real line of shown line `line` as the document counts now.
    RealLine realLineOf(std::uint32_t line) const;

private:
    bool beforeEdit();
    /// The repaint of insert, delete and join: layout and every pane from the edited or current line down.
    void afterLineCountEdit(std::uint32_t line);

    DocumentUse document_;
    DocumentDisplay* window_ = nullptr;
    ViewState state_;
    bool busy_ = false;
};

/// How the document layer runs the preprocessor. Without one installed: a run in the given
/// context, or a full run with the profile's settings and the compiler predefines library that
/// makes its own background control. The main frame installs one that passes the control it
/// steers the run with (cancel, foreground); tests install their own.
class DocumentRunner {
public:
    virtual ~DocumentRunner();
    virtual bool run(PROCESSED_DOCUMENT& document, const IncludeContext* context) = 0;
};

/// Installs `runner` (not owned; null: the full run) and returns the previous one.
DocumentRunner* setDocumentRunner(DocumentRunner* runner);

} // namespace znl
