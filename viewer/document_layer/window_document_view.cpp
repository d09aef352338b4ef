// The document view of a document window: other views, titles, bars and profile defaults follow
// each change, and the file operations with their questions.
#include "viewer/document_layer/window_document_view.h"

#include "platform/core/memory.h"
#include "platform/core/message_boxes.h"
#include "platform/core/save_target.h"
#include "platform/core/wait_cursor.h"
#include "preprocess/run.h"
#include "settings/profile.h"
#include "settings/profile_write_report.h"
#include "text/result_codes.h"
#include "viewer/document_layer/document_observer.h"
#include "viewer/document_layer/window_file_list.h"
#include "viewer/shell/frame_services.h"

#include <sys/stat.h>
#include <vector>

namespace znl {

namespace {
// Not owned: whoever installs an object must keep it alive until it is replaced. While this is
// null, `convertWithDialog` and `preprocessWithDialog` return before changing anything.
DocumentWindowHooks* installedHooks = nullptr;

/// Every file list entry showing `document`, but `except`.
std::vector<WindowDocumentView*> viewsOf(const VIEWED_DOCUMENT& document, const WindowDocumentView* except) {
    // The result is a snapshot of plain pointers, so a caller's loop no longer walks the lists
    // while it acts on the views. It holds good as long as none of these views is closed.
    std::vector<WindowDocumentView*> views;
    for (const WindowFileList* list : WindowFileList::all())
        for (std::uint32_t index = 1; index <= list->count(); ++index) {
            WindowDocumentView* view = list->entry(index);
            if (view != except && &view->document() == &document)
                views.push_back(view);
        }
    return views;
}

/// The current lines of the other views, parked while one view changes the document, as real
/// lines: put back after the change, each view's caret stays on its text line although the line
/// numbers moved under it.
class ParkedCarets {
public:
    // Build this after the changing view has called `use()` and before the change. `use()` parks
    // the previous user, whose line would otherwise be skipped here, and the real lines must be
    // taken while the old numbering still holds.
    ParkedCarets(const VIEWED_DOCUMENT& document, const WindowDocumentView* changing) : document_(document) {
        for (WindowDocumentView* view : viewsOf(document, changing)) {
            const ViewState& state = view->viewState();
            // Each line is converted with its own view's `showComplete`, because two views of one
            // document may number the same text line differently.
            if (state.isParked())
                carets_.push_back({view, document.realLineOf(state.topLine, state.showComplete)});
        }
    }

    /// After a line was inserted (+1) or removed (-1) at real line `real`; `atLine`: an insert
    /// before `real` moves that line too.
    void shift(RealLine real, int delta, bool atLine) {
        for (Caret& caret : carets_)
            if (caret.real > real || (delta > 0 && atLine && caret.real == real))
                caret.real.number = static_cast<std::uint32_t>(caret.real.number + delta);
    }

    /// Puts the lines back into the records that are still parked.
    void restore() const {
        for (const Caret& caret : carets_) {
            ViewState& state = caret.view->viewState();
            // A view that became the current user since the constructor ran keeps its line in the
            // document, so its record is left alone.
            if (state.isParked() && &caret.view->document() == &document_)
                state.topLine = document_.shownLineOf(caret.real, state.showComplete);
        }
    }

private:
    struct Caret {
        WindowDocumentView* view;
        RealLine real;
    };
    const VIEWED_DOCUMENT& document_;
    std::vector<Caret> carets_;
};

/// Tells the observers that an operation changed `document`, and first whether it took away the
/// symbol table it had before (`tableBefore`): an edit, a reload or Free Symbol List destroy it.
void tellChanged(const VIEWED_DOCUMENT& document, const SYMBOL_TABLE* tableBefore) {
    // The two tables are compared by address alone. `tableBefore` may already be destroyed and
    // must not be dereferenced. With no table before or after, both are null and just the general
    // change is announced.
    if (document.symbols() != tableBefore)
        notifySymbolTableReplaced(document);
    notifyDocumentChanged(document);
}
} // namespace

DocumentWindowHooks::~DocumentWindowHooks() = default;

DocumentWindowHooks* setDocumentWindowHooks(DocumentWindowHooks* hooks) {
    DocumentWindowHooks* previous = installedHooks;
    installedHooks = hooks;
    return previous;
}

void refreshWindowsShowing(const VIEWED_DOCUMENT& document, bool titles, bool bars) {
    for (WindowFileList* list : WindowFileList::all()) {
        // A window that merely lists the document behind another current file is skipped, and so
        // is one without a current file. `refreshAllFileListBars` reaches those too.
        const WindowDocumentView* current = list->current();
        if (!current || &current->document() != &document)
            continue;
        if (bars)
            list->owner().refreshFileListBar();
        if (titles)
            list->owner().refreshTitle();
        list->owner().markMenusStale();
    }
}

void refreshAllFileListBars() {
    for (WindowFileList* list : WindowFileList::all()) {
        list->owner().refreshFileListBar();
        list->owner().markMenusStale();
    }
}

Owned<WindowDocumentView> WindowDocumentView::openDocumentFile(const std::string& path, bool fromMenu) {
    Owned<VIEWED_DOCUMENT> document = VIEWED_DOCUMENT::create(fromMenu);
    if (!document) {
        showOutOfMemory();
        return nullptr;
    }
    bool loaded;
    {
        WaitCursor wait;
        loaded = document->open(path);
    }
    if (!loaded)
        return nullptr;
    // Until the release below, `document` still owns the object, so a failed allocation here
    // destroys it on return. The release has to come before the validity check: resetting an
    // invalid view destroys the document as its last user, and a second owner would destroy it
    // again.
    Owned<WindowDocumentView> view = makeOwned<WindowDocumentView>(*document);
    if (!view) {
        showOutOfMemory();
        return nullptr;
    }
    document.release(); // the view's use keeps it from here on
    if (!view->isValid()) {
        view.reset(); // the last view takes its document with it
        showOutOfMemory();
    }
    return view;
}

Owned<WindowDocumentView> WindowDocumentView::copyOf(WindowDocumentView& source) {
    Owned<WindowDocumentView> copy = makeOwned<WindowDocumentView>(source);
    if (!copy)
        showOutOfMemory();
    return copy;
}

WindowDocumentView::WindowDocumentView(VIEWED_DOCUMENT& document) : DocumentView(document) {}

WindowDocumentView::WindowDocumentView(WindowDocumentView& source) : DocumentView(source.document()) {
    // The source's state lives in the document while it is the current user: park it first, so
    // that the copy starts where the source stands.
    if (document().currentView() == &source.viewState())
        document().setCurrentView(nullptr);
    // While the source is attached, its scroll place is kept by the window, so it is stored into
    // `saved_` before that is copied below. The copy's own `attached_` stays null: it starts
    // without a window.
    if (source.attached_)
        source.attached_->storePosition(source.saved_);
    viewState() = source.viewState();
    saved_ = source.saved_;
}

WindowDocumentView::~WindowDocumentView() {
    // Observers are told first, while the view is still whole and attached. Detaching reads the
    // document, so it must happen here, before the base destructor gives up this view's use of it.
    notifyViewClosing(*this);
    detachFromWindow();
}

bool WindowDocumentView::isValid() const { return DocumentView::isValid(); }

void WindowDocumentView::markMenusStale() {
    // A view that is in no file list falls back to the main frame; without a main frame nothing is
    // marked.
    if (WindowFileList* list = WindowFileList::holding(this))
        list->owner().markMenusStale();
    else if (FrameServices* frame = mainFrame())
        frame->markMenusStale();
}

// An attached view that follows makes itself the document's current user, so the calling view may
// be parked when this returns. Code after it that needs this view's state in the document must
// call `use()` again.
void WindowDocumentView::refreshOtherViews(int flags) {
    for (WindowDocumentView* view : viewsOf(document(), this))
        view->followOtherView(flags);
}

void WindowDocumentView::followOtherView(int flags) {
    if (attached_) {
        if (flags & kOtherGoToFirstLine)
            goToLine(1, kScrollIntoView);
        if (flags & kOtherClearSelection)
            clearSelection();
        if (flags & kOtherClearBlock)
            clearBlock();
        if (flags & kOtherKeepCurrentLine) {
            // This view must be current before the lines are converted. The trip through the real
            // line also limits the result to the last line, in case the text became shorter.
            use();
            goToLine(shownLineOfReal(realLineOf(currentLine())), kCaretOnly);
        }
        return;
    }
    // Without a window, the state is changed where it lives: in the document for its current user,
    // else in the parked record. `kOtherKeepCurrentLine` has no branch here because
    // `ParkedCarets::restore` has already corrected the parked lines.
    const bool current = document().currentView() == &viewState();
    if (flags & kOtherGoToFirstLine) {
        if (current)
            document().setTopLine(document().file() && document().file()->lineCount() ? 1 : 0);
        else
            viewState().topLine = 1;
        saved_.firstLine = 1;
        saved_.firstColumn = 1;
    }
    if (flags & kOtherClearSelection) {
        if (current)
            document().clearSelection();
        else
            viewState().selection.clear();
    }
    if (flags & kOtherClearBlock) {
        if (current)
            document().clearSelectedBlock();
        else
            viewState().selectedBlock.clear();
    }
}

// The other views drop their outdated selections before the windows refresh, and the observers
// hear of the edit last, when views and titles already agree with the text. It returns true so
// that an edit can end with this call.
bool WindowDocumentView::edited(const SYMBOL_TABLE* tableBefore, int otherFlags, int refreshFlags) {
    refreshOtherViews(otherFlags);
    notifyViews(refreshFlags, &document(), viewWindow());
    refreshWindowsShowing(document(), true, false);
    tellChanged(document(), tableBefore);
    return true;
}

bool WindowDocumentView::insertLine(bool before, std::uint32_t line, const char* text) {
    // This and the next three values are taken before the edit, since it can renumber the lines
    // and destroy the symbol table. If the edit is refused, the carets are dropped without being
    // written back.
    use();
    const SYMBOL_TABLE* table = document().symbols();
    ParkedCarets carets(document(), this);
    const RealLine real = realLineOf(line);
    if (!DocumentView::insertLine(before, line, text))
        return false;
    carets.shift(real, +1, before);
    carets.restore();
    return edited(table, kOtherClearSelection, kRefreshRanges | kRefreshAll);
}

bool WindowDocumentView::deleteLine(std::uint32_t line) {
    use();
    const SYMBOL_TABLE* table = document().symbols();
    ParkedCarets carets(document(), this);
    const RealLine real = realLineOf(line);
    if (!DocumentView::deleteLine(line))
        return false;
    carets.shift(real, -1, false);
    carets.restore();
    return edited(table, kOtherClearSelection | kOtherKeepCurrentLine, kRefreshRanges | kRefreshAll);
}

bool WindowDocumentView::joinLines(std::uint32_t line) {
    use();
    const SYMBOL_TABLE* table = document().symbols();
    ParkedCarets carets(document(), this);
    const RealLine real = realLineOf(line);
    if (!DocumentView::joinLines(line))
        return false;
    // Carets on the line below move up onto the joined line, which still exists, so no caret ends
    // up past the end and `kOtherKeepCurrentLine` is not needed.
    carets.shift(real, -1, false);
    carets.restore();
    return edited(table, kOtherClearSelection, kRefreshRanges | kRefreshAll);
}

bool WindowDocumentView::replaceLine(std::uint32_t line, const char* text) {
    TEXT_FILE* file = document().file();
    const std::uint32_t countBefore = file ? file->lineCount() : 0;
    const SYMBOL_TABLE* table = document().symbols();
    if (!DocumentView::replaceLine(line, text))
        return false;
    // The text is there, because a replacement without one has returned false above. The ranges
    // are refreshed just when the number of lines changed, for example from 20 to 22.
    const bool sameCount = document().file()->lineCount() == countBefore;
    return edited(table, kOtherClearSelection, sameCount ? kRefreshText : kRefreshText | kRefreshRanges);
}

void WindowDocumentView::setTabSize(std::uint32_t size) {
    const std::uint32_t before = tabSize();
    DocumentView::setTabSize(size);
    // The size is read back, not assumed, and the profile gets what the document really uses.
    // Without a text it reads 4 before and after, so the profile stays untouched.
    if (tabSize() == before)
        return;
    reportProfileWrite(profile().setTabSize(tabSize()), profile());
    refreshOtherViews(kOtherClearSelection);
    notifyViews(kRefreshRanges | kRefreshText, &document(), viewWindow());
    notifyDocumentChanged(document());
    markMenusStale();
}

void WindowDocumentView::setNewTabSize(std::uint32_t size) {
    use();
    // An unchanged value returns here, which saves a profile write and a menu refresh.
    if (size == document().newTabSize())
        return;
    DocumentView::setNewTabSize(size);
    reportProfileWrite(profile().setNewTabSize(size), profile());
    markMenusStale();
}

void WindowDocumentView::setShowTabs(bool shown) {
    use();
    if (document().showTabs() == shown)
        return;
    DocumentView::setShowTabs(shown);
    reportProfileWrite(profile().setShowTabs(shown), profile());
    markMenusStale();
}

void WindowDocumentView::setHighlightComments(bool highlighted) {
    use();
    if (document().highlightComments() == highlighted)
        return;
    // Unlike the tab display, this setting is not written to the profile.
    DocumentView::setHighlightComments(highlighted);
    markMenusStale();
}

void WindowDocumentView::setShowComplete(bool complete) {
    use();
    if (document().showComplete() == complete)
        return;
    DocumentDisplay* window = viewWindow();
    const RealLine firstReal = window ? realLineOf(window->firstVisibleLine()) : RealLine{};
    DocumentView::setShowComplete(complete);
    if (window && firstReal.number != 0)
        window->scrollToLine(shownLineOfReal(firstReal));
    // `kCaretOnly` keeps this from undoing the scroll above.
    goToLine(currentLine(), kCaretOnly);
    reportProfileWrite(profile().setShowComplete(complete), profile());
    notifyDocumentChanged(document());
    markMenusStale();
}

void WindowDocumentView::goToLine(std::uint32_t line, int mode) {
    DocumentView::goToLine(line, mode);
    notifyViewMoved(*this);
    markMenusStale();
}

void WindowDocumentView::selectBlock(std::uint32_t line, std::uint32_t level, bool toggle) {
    DocumentView::selectBlock(line, level, toggle);
    notifyViewMoved(*this);
    markMenusStale();
}

void WindowDocumentView::extendSelection(std::uint32_t line, int column) {
    DocumentView::extendSelection(line, column);
    // `clearSelection()` ends up here as well, so clearing the selection of an attached view in
    // `followOtherView` also tells the observers.
    notifyViewMoved(*this);
    markMenusStale();
}

bool WindowDocumentView::convertTabs(bool toNewSize) {
    if (!DocumentView::convertTabs(toNewSize))
        return false;
    refreshOtherViews(kOtherClearSelection);
    notifyViews(kRefreshText, &document(), viewWindow());
    refreshWindowsShowing(document(), true, false);
    notifyDocumentChanged(document());
    return true;
}

bool WindowDocumentView::preprocess(const IncludeContext* context) {
    if (!document().file() || busy())
        return false;
    refreshWindowsShowing(document(), false, true);
    use();
    // A run can change which lines are excluded but not the text, so the carets need no `shift`.
    // The user interface gets time slices during the run, and a view that became current meanwhile
    // is passed over by `restore`.
    ParkedCarets carets(document(), this);
    const bool done = DocumentView::preprocess(context);
    if (done) {
        carets.restore();
        refreshOtherViews(kOtherClearSelection | kOtherClearBlock | kOtherKeepCurrentLine);
        notifyViews(kRefreshRelayout | kRefreshAll, &document());
        // A successful run always hands over a new table.
        notifySymbolTableReplaced(document());
    }
    // From here on the steps also follow a failed or cancelled run.
    notifyDocumentChanged(document());
    ui().beep();
    refreshAllFileListBars();
    return done;
}

void WindowDocumentView::freeSymbolList() {
    if (!askYesNo(kFreeSymbolListQuestion))
        return;
    const SYMBOL_TABLE* table = document().symbols();
    DocumentView::freeSymbolList();
    tellChanged(document(), table);
    markMenusStale();
}

void WindowDocumentView::freePreprocessInfo() {
    if (documentBusy() || !askYesNo(kFreePreprocessInfoQuestion))
        return;
    // Dropping the information can bring excluded lines back into the numbering, so the parked
    // carets go through real lines here too.
    use();
    ParkedCarets carets(document(), this);
    DocumentView::freePreprocessInfo();
    carets.restore();
    refreshOtherViews(kOtherClearSelection | kOtherClearBlock | kOtherKeepCurrentLine);
    notifyViews(kRefreshRelayout | kRefreshAll, &document());
    notifyDocumentChanged(document());
    markMenusStale();
}

// Passing null drops the window without storing the scroll place; `detachFromWindow` is the call
// that keeps it.
void WindowDocumentView::attachToWindow(DocumentDisplay* window) {
    attached_ = window;
    attachViewWindow(window);
    if (window)
        window->showView(this, &saved_);
}

void WindowDocumentView::detachFromWindow() {
    if (!attached_)
        return;
    // The place is stored while the window still shows this view. A second call returns above, so
    // the destructor may follow an explicit detach.
    attached_->putAway(saved_);
    attached_ = nullptr;
    attachViewWindow(nullptr);
    if (TEXT_FILE* text = document().file())
        text->cellCache.reset();
}

bool WindowDocumentView::reload() {
    if (!document().file())
        return true;
    // The run reads the text that reloading would replace.
    if (documentBusy())
        return false;
    use();
    const SYMBOL_TABLE* table = document().symbols();
    // The result is kept for the caller, but all views start afresh even when loading failed. This
    // view resets itself through `followOtherView` like the others.
    const bool reloaded = document().revert();
    followOtherView(kOtherAll);
    refreshOtherViews(kOtherAll);
    notifyViews(kRefreshEverything, &document());
    tellChanged(document(), table);
    markMenusStale();
    return reloaded;
}

bool WindowDocumentView::save(const std::function<bool()>& saveElsewhere) {
    TEXT_FILE* text = document().file();
    if (!text || text->path().empty())
        return true;
    const std::string& path = text->path();
    const SaveTarget target = saveTargetState(path, text->loadedIdentity());
    switch (target) {
    case SaveTarget::Unchanged:
    // A file that has disappeared is written anew without a question.
    case SaveTarget::Missing: break;
    case SaveTarget::ReadOnly:
        // The result is that of `saveElsewhere`; answering No, or passing no function, counts as
        // not saved.
        return askYesNo(format(kReadOnlyQuestion, path.c_str())) && saveElsewhere && saveElsewhere();
    case SaveTarget::Changed:
    case SaveTarget::Replaced: {
        const bool replaced = target == SaveTarget::Replaced;
        switch (askYesNoCancel(format(replaced ? kReplacedOnDiskQuestion : kChangedOnDiskQuestion, path.c_str()))) {
        case BoxAnswer::Yes: break;
        // Loading again gives up the text in memory, so nothing was saved and the result is false
        // whether or not the reload worked.
        case BoxAnswer::No: reload(); return false;
        default: return false;
        }
        // A link put in the file's place is replaced itself: writing through it would overwrite
        // the file it points to, which the user never saw.
        struct stat info {};
        // `lstat` describes the link itself; `stat` would follow it and never report a link.
        if (replaced && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            ::unlink(path.c_str());
        break;
    }
    }
    bool saved;
    {
        WaitCursor wait;
        saved = showResult(text->save(), text->path());
    }
    if (saved)
        refreshWindowsShowing(document(), true, false);
    return saved;
}

bool WindowDocumentView::askOverwrite(const std::string& path) const {
    struct stat info {};
    // `lstat` also finds a link whose target is missing, so that is asked about too. When it
    // fails, the path counts as free.
    return ::lstat(path.c_str(), &info) != 0 || askYesNo(format(kOverwriteQuestion, path.c_str()));
}

bool WindowDocumentView::saveAs(const std::string& path) {
    if (!document().file() || path.empty())
        return true;
    // The paths are compared as text. Another spelling of the same file, such as `./a.c` for
    // `a.c`, goes on to the overwrite question.
    if (path == document().file()->path())
        return save();
    if (!askOverwrite(path))
        return false;
    bool saved;
    {
        WaitCursor wait;
        saved = document().saveAs(path, document().useRecentList());
    }
    if (saved)
        refreshWindowsShowing(document(), true, true);
    return saved;
}

bool WindowDocumentView::saveCopy(const std::string& path) {
    // Having nothing to write fails here, whereas `saveAs` reports success for it.
    if (!document().file() || path.empty())
        return false;
    if (!askOverwrite(path))
        return false;
    WaitCursor wait;
    return document().writeCopy(path);
}

void WindowDocumentView::convertWithDialog(WindowHandle owner) {
    if (!document().file() || documentBusy() || !installedHooks)
        return;
    std::uint32_t size = document().newTabSize();
    bool toNewSize = false;
    if (!installedHooks->convertTabsDialog(owner, size, toNewSize))
        return;
    // The size must be set first, because `convertTabs(true)` converts to the document's new tab
    // size. It is kept even when the user chose blanks only.
    setNewTabSize(size);
    convertTabs(toNewSize);
}

bool WindowDocumentView::preprocessWithDialog(WindowHandle owner) {
    if (!document().file() || fullRunUnderWay() || documentBusy() || !installedHooks)
        return false;
    PreprocessOptions options = PreprocessOptions::fromProfile(profile());
    if (!installedHooks->preprocessDialog(owner, options))
        return false;
    // A run without a context takes its settings from the profile, so the chosen options must be
    // there before it starts. Cancelling the dialog leaves the profile as it was.
    options.writeTo(profile());
    return preprocess(nullptr);
}

} // namespace znl
