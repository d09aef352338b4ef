// What the windows above the document layer follow without asking: a view's caret and selection,
// a document's text and run state, a symbol table that went, and which view is the active one.
#pragma once

namespace znl {

class DocumentView;
class VIEWED_DOCUMENT;

/// Joins the notifications for its lifetime; every observer hears every notification and picks
/// what concerns it. An observer may be destroyed, and another one made, while it is being told.
class DocumentObserver {
public:
    DocumentObserver();
    virtual ~DocumentObserver();
    DocumentObserver(const DocumentObserver&) = delete;
    DocumentObserver& operator=(const DocumentObserver&) = delete;

    /// The current line, the selection or the selected block of `view` moved.
    virtual void viewMoved(DocumentView& /*view*/) {}
    /// `view` is being destroyed: whatever is kept for it must go, and nothing of it may be used.
    virtual void viewClosing(const DocumentView& /*view*/) {}
    /// The text of `document` changed, a run of it started or ended, or its results were freed.
    virtual void documentChanged(const VIEWED_DOCUMENT& /*document*/) {}
    /// The symbol table of `document` was replaced by a run or destroyed: every record taken from
    /// the old one that is not held by reference is gone. Comes before `documentChanged`.
    virtual void symbolTableReplaced(const VIEWED_DOCUMENT& /*document*/) {}
    /// Another view may be the active one: a window was activated, minimised or restored, or a
    /// window's current file changed or was closed.
    virtual void activeViewMayHaveChanged() {}
};

void notifyViewMoved(DocumentView& view);
void notifyViewClosing(const DocumentView& view);
void notifyDocumentChanged(const VIEWED_DOCUMENT& document);
void notifySymbolTableReplaced(const VIEWED_DOCUMENT& document);
void notifyActiveViewMayHaveChanged();

} // namespace znl
