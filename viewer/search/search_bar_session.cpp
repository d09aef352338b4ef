// Searching from the bar, marking matches, and replace sessions that walk forward through the
// document until they come back to the line they began on.
#include "viewer/search/search_bar.h"

#include "platform/core/message_boxes.h"
#include "platform/core/ui.h"
#include "platform/core/wait_cursor.h"
#include "platform/gui/qt_text.h"
#include "settings/profile.h"
#include "text/layout.h"
#include "text/text_file.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/search/history_edit.h"
#include "viewer/shell/frame_services.h"
#include "viewer/views/view_window_base.h"

#include <QCheckBox>
#include <QScopedValueRollback>

#include <algorithm>
#include <cstring>

namespace znl {

namespace {
// Turns the bar's commands into walks over the active document, marks what they find and drives
// replace sessions. runCommand compiles the pattern into running_, runs the command and drops the
// pattern again, so search works only inside a command. What found marks is kept in matchLine_,
// matchStart_, matchEnd_ and last_, and the next search or replacement goes on from there.
// sessionLine_ is nonzero while a session lasts and is also the line where it ends. A change of
// view or a search that finds nothing clears both the match and the session.
TEXT_FILE* textOf(const SearchTarget& target) { return target.file ? target.file->document().file() : nullptr; }

/// "Code only": what the compiler sees. Hidden lines are left out, and comments while they are
/// highlighted (the layout knows where they are).
class CodeOnly final : public SearchFilter {
public:
    explicit CodeOnly(VIEWED_DOCUMENT& document) : document_(document) {}
    bool skipsLine(std::uint32_t line) override { return document_.isLineHidden(line); }
    // The last mark before `column` decides. With a start mark in cell 4 and an end mark in cell
    // 9, column 7 has seen only the start and is skipped, while column 12 has seen both and is
    // kept. A line without a layout row is kept whole.
    bool skipsColumn(std::uint32_t line, int column) override {
        if (!document_.highlightComments())
            return false;
        const LayoutRow* row = document_.file()->displayLayout(line, false, true);
        if (!row)
            return false;
        bool inComment = false;
        for (int k = 0; k < column && k <= static_cast<int>(row->width); ++k) {
            if (row->cells[k].commentMark == LAYOUT_CELL::kCommentStart)
                inComment = true;
            else if (row->cells[k].commentMark == LAYOUT_CELL::kCommentEnd)
                inComment = false;
        }
        return inComment;
    }

private:
    VIEWED_DOCUMENT& document_;
};
} // namespace

// Reads the boxes and the profile at each call, so a change takes effect with the next command.
// The result is empty when the typed text has no form in the document's bytes; runCommand reports
// that.
std::optional<SearchPattern> SearchBar::pattern() const {
    auto text = search_->bytes();
    if (!text)
        return std::nullopt;
    return SearchPattern{std::move(*text), regularBox_->isChecked(), caseBox_->isChecked(),
                         profile().shortestMatchSearch()};
}

namespace {
// Shared by the search text in runCommand and the Replace With text in replaceCurrent and
// replaceAndFind.
constexpr const char* kUnwritable = "The text holds a character that a document cannot contain (Windows-1252).";
} // namespace

// Tells whether the mark on screen is still the match found last. If the user has marked something
// else, the searches start from the current line instead of from the remembered columns.
bool SearchBar::matchCurrent() const {
    const SearchTarget active = target();
    if (matchLine_ == 0 || !active.file)
        return false;
    const auto& selection = active.file->document().selection();
    SelectionEndpoint start, end;
    if (!selection.bounds(&start, &end) || start.line != matchLine_ || end.line != matchLine_)
        return false;
    const auto columns = selection.selectedColumns(matchLine_);
    // A mark through the line's end stands for a match that ends with the line.
    return columns && columns->first == matchStart_ && (columns->last == matchEnd_ || columns->last <= 0);
}

// last_ has to go as well: replaceAndFind takes a nonzero last_.line as a place to step over.
void SearchBar::forget() {
    matchLine_ = 0;
    matchStart_ = matchEnd_ = 0;
    last_ = {};
}

void SearchBar::activeViewChanged() {
    // The number belongs to the document that was active before and would end a session at an
    // unrelated line in the new one.
    sessionLine_ = 0;
    forget();
    refreshStates();
}

// True means that activeViewChanged has already refreshed the controls, so the caller need not do
// it again.
bool SearchBar::followActiveView() {
    const WindowDocumentView* file = target().file;
    if (file == lastFile_)
        return false;
    lastFile_ = file;
    activeViewChanged();
    return true;
}

void SearchBar::activeViewMayHaveChanged() {
    if (!followActiveView())
        refreshStates();
}

void SearchBar::viewMoved(DocumentView& view) {
    // Moves made by a running command are ignored here, since runCommand refreshes once when the
    // command is over.
    if (!acting_ && &view == static_cast<DocumentView*>(target().file))
        refreshStates();
}

void SearchBar::viewClosing(const DocumentView& view) {
    // A file opened later may be made where this one was: it must not find its numbers or its
    // session. The controls follow at the notification that another view is active.
    std::erase_if(lineNumbers_, [&view](const auto& entry) { return entry.first == &view; });
    if (lastFile_ == &view) {
        // With the pointer cleared, followActiveView sees a change even if the next file gets the
        // same address.
        lastFile_ = nullptr;
        sessionLine_ = 0;
        forget();
    }
}

void SearchBar::documentChanged(const VIEWED_DOCUMENT& document) {
    // Not `target()`: a file that stopped being valid must grey the controls too.
    const WindowDocumentView* file = activeTarget_ ? activeTarget_().file : nullptr;
    if (!acting_ && file && &file->document() == &document)
        refreshStates();
}

// Views are compared first, so that a command does not continue a match or session of another
// document. The command runs only with a file of at least one line, a search text and a pattern
// that compiles; that is why commands use target().file without testing it. After a pattern error
// compile has already shown its own box.
void SearchBar::runCommand(const std::function<void()>& command) {
    followActiveView();
    {
        const QScopedValueRollback acting(acting_, true);
        TEXT_FILE* text = textOf(target());
        if (text && text->lineCount() > 0 && !search_->text().isEmpty()) {
            const auto searched = pattern();
            if (!searched)
                showError(kUnwritable, window());
            else if ((running_ = TextSearch::compile(*searched, window())))
                command();
            running_.reset();
        }
    }
    refreshStates();
    focusView();
}

// Callers give only line, column and direction; range, session line and filter are filled in here.
// True means that a match was found and marked. After any other outcome of the walk the match is
// forgotten and the session is over, which also stops the loop in replaceToTheEnd.
bool SearchBar::search(SearchWalk walk, bool respectSelection, bool detectSessionEnd) {
    const SearchTarget active = target();
    TEXT_FILE* text = textOf(active);
    if (!running_ || !text)
        return false;
    search_->remember();
    const bool inSelection = respectSelection && selectionMode_;
    walk.first = inSelection ? selectionFirst_ : 1;
    walk.last = inSelection ? selectionLast_ : text->lineCount();
    // Stays 0 for the first search of a session. If the text does not occur at all, the walk then
    // reports it as not found and not as an ended session.
    walk.sessionLine = detectSessionEnd ? sessionLine_ : 0;
    CodeOnly codeOnly(active.file->document());
    if (codeOnlyBox_->isChecked())
        walk.filter = &codeOnly;
    forward_ = walk.forward;
    SearchMatch match;
    bool wrapped = false;
    SearchOutcome outcome = SearchOutcome::NotFound;
    {
        WaitCursor wait;
        if (walk.first <= walk.last)
            outcome = running_->find(*text, walk, match, wrapped);
    }
    if (outcome == SearchOutcome::Found) {
        found(active, match);
        if (wrapped)
            ui().beep();
        return true;
    }
    // During a replace to the end the view's updates are off; without this the note would stand
    // over a view that still shows the old text.
    releaseRepaints();
    if (outcome == SearchOutcome::Cancelled)
        showNote("Search cancelled.", window());
    else if (outcome == SearchOutcome::SessionEnded)
        showNote("Replace session ended.", window());
    else
        sayNotFound();
    forget();
    sessionLine_ = 0;
    if (inSelection)
        markSelectedLines();
    return false;
}

void SearchBar::sayNotFound() {
    // The status line says it without stopping the user; the box is an option for those who
    // want it.
    if (FrameServices* frame = mainFrame())
        frame->showStatus("Not found: " + search_->text().toStdString());
    // Without a main frame there is no status line, so the box is shown whatever the profile says.
    if (profile().notFoundBox() || !mainFrame())
        showNote("NOT FOUND!", window());
}

void SearchBar::found(const SearchTarget& active, const SearchMatch& match) {
    // What the user typed into Replace With is theirs: the replacement of the pattern fills the
    // field again only once they change the pattern.
    if (replaceShown_ && !replaceWithTyped_) {
        replacePattern_->remember();
        // replaceMark takes its text from the Replace With field, so the field must be filled now,
        // while the matcher still holds this match. Without regular expressions the template is
        // used as it stands.
        if (const auto templateText = replacePattern_->bytes()) {
            const QString with = fromWindows1252(regularBox_->isChecked() ? running_->replacement(*templateText)
                                                                            : *templateText);
            if (replaceWith_->text() != with)
                replaceWith_->setText(with);
        }
    }
    // Kept for an empty match too, although nothing is marked then: replaceAndFind needs its start
    // column to step past it.
    last_ = match;
    active.file->goToLine(match.line, DocumentView::kCentre);
    active.file->clearSelection();
    if (match.empty()) {
        // Nothing to mark: the next search finds the same place again.
        matchLine_ = 0;
        return;
    }
    // The selection was cleared above, so the first call sets one end of the mark and the second
    // the other.
    active.file->extendSelection(match.line, match.startColumn);
    active.file->extendSelection(match.line, match.endColumn);
    if (auto* view = dynamic_cast<ViewWindowBase*>(active.view))
        view->ensureColumnsVisible(match.startColumn, match.endColumn, true);
    matchLine_ = match.line;
    matchStart_ = match.startColumn;
    matchEnd_ = match.endColumn;
}

// ---- The frame's commands ----

void SearchBar::prepareSearch(bool replace) {
    requestShown(true);
    if (replace)
        setReplaceShown(true);
    const SearchTarget active = target();
    if (active.file) {
        SelectionEndpoint start, end;
        const auto& selection = active.file->document().selection();
        if (selection.bounds(&start, &end) && start.line == end.line) {
            if (const auto marked = active.file->document().selectedText(); marked && !marked->empty()) {
                search_->setText(fromWindows1252(*marked));
                const auto columns = selection.selectedColumns(start.line);
                matchLine_ = start.line;
                matchStart_ = columns->first;
                matchEnd_ = columns->last;
                // The end index lies one past the last character: three marked characters from
                // index 4 give 4 and 7.
                last_ = {start.line, matchStart_, matchEnd_, start.charIndex,
                         static_cast<std::uint32_t>(start.charIndex + marked->size())};
            }
        }
    }
    refreshStates();
    search_->setFocus();
    search_->selectAll();
}

void SearchBar::searchForward() {
    runCommand([this] {
        const SearchTarget active = target();
        if (matchCurrent())
            search({matchLine_, matchStart_ + 1, true}, true, false);
        else
            search({active.file->currentLine(), 1, true}, true, false);
    });
}

void SearchBar::searchFor(const std::string& word) {
    requestShown(true);
    search_->setText(fromWindows1252(word));
    searchForward();
}

void SearchBar::searchBackward() {
    runCommand([this] {
        const SearchTarget active = target();
        if (!matchCurrent())
            search({static_cast<std::uint32_t>(active.file->currentLine() - 1), 0, false}, true, false);
        else if (matchEnd_ <= 1)
            search({static_cast<std::uint32_t>(matchLine_ - 1), 0, false}, true, false);
        else
            search({matchLine_, matchEnd_ - 1, false}, true, false);
    });
}

void SearchBar::startSession(std::uint32_t line) {
    const SearchTarget active = target();
    const std::uint32_t first = selectionMode_ ? selectionFirst_ : 1;
    const std::uint32_t last = selectionMode_ ? selectionLast_ : textOf(active)->lineCount();
    sessionLine_ = line >= first && line <= last ? line : first;
    // search can return before it touches sessionLine_, so a failed start clears it here too.
    if (!search({sessionLine_, 1, true}, true, false))
        sessionLine_ = 0;
}

void SearchBar::searchFromTop() {
    runCommand([this] { startSession(selectionMode_ ? selectionFirst_ : 1); });
}

// Puts the Replace With text in place of the mark, which must lie wholly in the current line. With
// characters 4 to 8 of "int count = 0;" marked and "n" typed, `from` is 4 and `to` is 9, the line
// becomes "int n = 0;" and `after` is 5. Every result but Done comes without a replaced line.
SearchBar::Replaced SearchBar::replaceMark(SearchMatch& inserted) {
    const SearchTarget active = target();
    TEXT_FILE* text = textOf(active);
    if (!text)
        return Replaced::Nothing;
    const std::uint32_t line = active.file->currentLine();
    SelectionEndpoint start, end;
    if (!active.file->document().selection().bounds(&start, &end) || start.line != line || end.line != line)
        return Replaced::Nothing;
    const char* fetched = text->lineText(line);
    if (!fetched)
        return Replaced::Refused;
    const std::string old = fetched;
    const std::size_t from = std::min<std::size_t>(start.charIndex, old.size());
    // The mark's end index names its last character, hence the added 1. Both indexes are limited
    // to the length, because substr throws when it starts past the end.
    const std::size_t to = end.afterLineEnd() ? old.size() : std::min<std::size_t>(end.charIndex + 1u, old.size());
    const auto typed = replaceWith_->bytes();
    if (!typed)
        return Replaced::Unwritable;
    const std::string& with = *typed;
    // The larger index is used so that a mark whose end comes before its start does not copy text
    // twice.
    const std::string replaced = old.substr(0, from) + with + old.substr(std::max(from, to));
    if (!active.file->replaceLine(line, replaced.c_str()))
        return Replaced::Refused;
    replaceWith_->remember();
    const auto after = static_cast<std::uint32_t>(from + with.size());
    inserted.line = line;
    inserted.startIndex = static_cast<std::uint32_t>(from);
    inserted.endIndex = after;
    // Measured only after the line was replaced, because the columns must be those of the new
    // text. An empty replacement gives an end column one before the start.
    inserted.startColumn = text->columnOfCharacter(line, inserted.startIndex, nullptr);
    inserted.endColumn = text->columnOfCharacter(line, after, nullptr) - 1;
    // An insertion that reaches the line's end is marked through that end, even when it is empty.
    // An empty one with text behind it leaves nothing to mark, so the match is forgotten.
    const bool nothingFollows = after >= replaced.size();
    if (!with.empty() || nothingFollows) {
        active.file->extendSelection(line, inserted.startColumn);
        active.file->extendSelection(line, nothingFollows ? DocumentView::kEndOfLine : inserted.endColumn);
        matchLine_ = line;
        matchStart_ = inserted.startColumn;
        matchEnd_ = inserted.endColumn;
    } else
        forget();
    return Replaced::Done;
}

void SearchBar::replaceCurrent() {
    SearchMatch inserted;
    const std::uint32_t line = target().file ? target().file->currentLine() : 0;
    // acting_ is held only for the replacement itself; the boxes and the refresh come after it is
    // restored. When nothing was marked, no message appears.
    const Replaced result = [&] {
        const QScopedValueRollback acting(acting_, true);
        return replaceMark(inserted);
    }();
    if (result == Replaced::Unwritable)
        showError(kUnwritable, window());
    else if (result == Replaced::Refused)
        showError("Line " + std::to_string(line) + " could not be replaced: nothing was changed.", window());
    refreshStates();
    focusView();
}

// One step of a session: replaces the mark and finds the next match. False means that the session
// is over, whether through an error or because the search found nothing more.
bool SearchBar::replaceAndFind() {
    const SearchTarget active = target();
    const std::uint32_t line = active.file->currentLine();
    SearchMatch inserted;
    switch (replaceMark(inserted)) {
    case Replaced::Unwritable:
        releaseRepaints();
        showError(kUnwritable, window());
        sessionLine_ = 0;
        forget();
        return false;
    case Replaced::Refused:
        // Stopping here keeps the text as it was from this line on, and says where.
        releaseRepaints();
        showError("Line " + std::to_string(line) +
                      " could not be replaced (too long, or the document is busy). The replace session stopped.",
                  window());
        sessionLine_ = 0;
        forget();
        return false;
    // Goes on behind the inserted text, so replacing "a" with "aa" does not find its own result:
    // an insertion at columns 3 to 4 continues at column 5.
    case Replaced::Done: return search({line, inserted.endColumn + 1, true}, true, true);
    case Replaced::Nothing:
        // An empty match replaces nothing: step over it, so that the session neither stands
        // still nor skips text.
        return search({last_.line != 0 ? last_.line : line, last_.line != 0 ? last_.startColumn + 1 : 1, true},
                      true, true);
    }
    return false;
}

// Without a session the call only finds and marks the first match from the current line; during
// one it replaces the mark and moves on.
void SearchBar::findOrReplaceThenFind() {
    const bool running = sessionRunning();
    runCommand([this, running] {
        if (running)
            replaceAndFind();
        else
            startSession(target().file->currentLine());
    });
}

void SearchBar::replaceToTheEnd() {
    // Each step repaints the lines it changed and the marks it moved; 16,000 replacements spent
    // more time asking for those repaints than replacing.
    auto* view = dynamic_cast<QWidget*>(target().view);
    // The view is held only if its updates were on, so releaseRepaints does not switch on what
    // someone else switched off.
    if (view && view->updatesEnabled()) {
        view->setUpdatesEnabled(false);
        heldView_ = view;
    }
    // The test of sessionLine_ matters when startSession found nothing: without it the first step
    // would replace whatever is marked.
    while (sessionLine_ != 0 && replaceAndFind()) {
    }
    releaseRepaints();
}

// May be called repeatedly: search and the error paths release the view before their boxes, and
// the call at the end of the loop then finds nothing held.
void SearchBar::releaseRepaints() {
    if (heldView_)
        heldView_->setUpdatesEnabled(true); // repaints the whole view
    heldView_ = nullptr;
}

void SearchBar::replaceAll() {
    runCommand([this] {
        WaitCursor wait;
        startSession(selectionMode_ ? selectionFirst_ : 1);
        replaceToTheEnd();
    });
}

void SearchBar::replaceRest() {
    if (!sessionRunning())
        return;
    // Continues from the present mark and keeps sessionLine_, so the session still ends at the
    // line where it began.
    runCommand([this] { replaceToTheEnd(); });
}

} // namespace znl
