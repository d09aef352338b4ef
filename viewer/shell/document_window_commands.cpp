// Document windows: the commands they carry out (registered with the frame), their view options, their facts for the menus
// and the about box, and the symbol browser's pending target.
#include "platform/core/message_boxes.h"
#include "preprocess/blocks.h"
#include "preprocess/file_list.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol.h"
#include "preprocess/visible_map.h"
#include "preprocess/symbol_table.h"
#include "settings/profile.h"
#include "settings/profile_write_report.h"
#include "viewer/bars/about_box.h"
#include "viewer/bars/file_list_dialog.h"
#include "viewer/browser/symbol_places.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"
#include "viewer/views/view_window.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/main_frame.h"
#include "viewer/shell/menu_states.h"

#include <QCoreApplication>

namespace znl {

namespace {

// Connects menu commands to the document window they reach and reports that window's state to the
// menus and the about box. Handlers receive the window and its loaded file, which may be null, and
// successful line edits ask the frame for a new preprocessing pass. View options go to the open
// view or document, or else to the profile defaults. Jumps to a definition open the file that
// holds it, preprocess it in its include context if needed, and convert the real line to a shown
// line last. The symbol browser's target is stored first and picked up once a posted event
// arrives.
const QEvent::Type kPendingTargetEvent = static_cast<QEvent::Type>(QEvent::User + 999);

/// The first and last line, as the views count them, of the innermost block around the current line.
bool blockAround(WindowDocumentView& file, std::uint32_t* first, std::uint32_t* last) {
    // use() comes before the nesting cells are read here, just as it does before the selection is
    // read in wordAtCaret.
    file.use();
    VIEWED_DOCUMENT& document = file.document();
    const NestingCell* cells = nullptr;
    const std::uint32_t depth = document.nestingCells(file.currentLine(), &cells);
    const Block* block = nullptr;
    // Cells run from the outermost level inwards, so the last one that is not NEST_NONE wins. With
    // kinds set in cells 0 and 2 and none in cell 1, the block of cell 2 is taken.
    for (std::uint32_t i = 0; i < depth; ++i)
        if (cells[i].kind != NEST_NONE)
            block = cells[i].block;
    // A line outside every block leaves both output values untouched, so callers must check the
    // result before using them.
    if (!block)
        return false;
    const SOURCE_FILE* source = document.sourceFile();
    // Blocks count real lines, while the views count shown lines; the two differ when excluded
    // lines are left out, so both edges are converted.
    const auto shown = [source](std::uint32_t real) { return source->lineOfReal({real}); };
    *first = shown(block->firstLine);
    *last = shown(static_cast<std::uint32_t>(block->firstLine + block->lineCount - 1));
    return true;
}

void goToBlockEdge(WindowDocumentView* loaded, bool start) {
    // The zeros are placeholders: goToLine runs only after blockAround has filled in both lines.
    // With no loaded file or no block around the line, the view stays where it is.
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (loaded && blockAround(*loaded, &first, &last))
        loaded->goToLine(start ? first : last, DocumentView::kCentre);
}

} // namespace

// The handlers are lambdas without captures, because add takes plain function pointers. Anything a
// handler needs must therefore come through its window or its file.
void DocumentWindow::installCommands(CommandRegistry& registry) {
    using namespace command;
    // Each runs on the window the command reaches: the active one, unless it is iconic.
    const auto add = [&registry](int number, void (*run)(DocumentWindow&, WindowDocumentView* loaded)) {
        registry.add(number, {.run = [run](const CommandContext& context) {
                                  // If the command reaches no document window, the cast gives null
                                  // and nothing runs. The loaded file is looked up at the moment
                                  // of the command, so a handler does not see one from an earlier
                                  // call.
                                  if (auto* window = qobject_cast<DocumentWindow*>(context.window))
                                      run(*window, window->loadedFile());
                              }});
    };
    add(Reopen, [](DocumentWindow& window, WindowDocumentView*) { window.reopenFile(); });
    // A save that fails or is cancelled has told the user already; the menu command has no more to do.
    add(Save, [](DocumentWindow& window, WindowDocumentView*) { (void)window.saveFile(); });
    // An empty path makes saveFileAs and saveCopy ask the user for one.
    add(SaveAs, [](DocumentWindow& window, WindowDocumentView*) { (void)window.saveFileAs(""); });
    add(SaveCopy, [](DocumentWindow& window, WindowDocumentView*) { (void)window.saveCopy(""); });
    add(Close, [](DocumentWindow& window, WindowDocumentView*) { window.closeCurrentFile(); });
    add(CloseAll, [](DocumentWindow& window, WindowDocumentView*) { window.closeAllFiles(); });
    add(Copy, [](DocumentWindow& window, WindowDocumentView*) {
        // This takes currentFile rather than the loaded argument, so an entry whose text is not
        // loaded still reaches copySelection.
        if (WindowDocumentView* file = window.currentFile())
            (void)file->document().copySelection(&window); // a failed copy has shown its box
    });
    add(Duplicate, [](DocumentWindow& window, WindowDocumentView* loaded) {
        // Duplicating needs a loaded file and at least one other document window besides this one.
        if (loaded && window.frame_.documentWindows().size() >= 2)
            window.startDuplicate();
    });
    add(SelectAll, [](DocumentWindow& window, WindowDocumentView*) { window.selectAll(); });
    add(DeleteLine, [](DocumentWindow& window, WindowDocumentView* loaded) {
        // A pass is requested only if the line was really deleted; a refused deletion leaves the
        // existing results standing.
        if (loaded && loaded->deleteLine(loaded->currentLine()))
            window.frame_.preprocessSoon(*loaded, true);
    });
    add(JoinLines, [](DocumentWindow& window, WindowDocumentView* loaded) {
        // joinLines returns true only when the window has a loaded file, and it asks for the same
        // file as the argument, so loaded is not null inside the branch.
        if (window.joinLines())
            window.frame_.preprocessSoon(*loaded, true);
    });
    add(GoToLine1, [](DocumentWindow&, WindowDocumentView* loaded) {
        if (loaded)
            loaded->goToLine(1, DocumentView::kScrollIntoView);
    });
    add(GoToLineN, [](DocumentWindow&, WindowDocumentView* loaded) {
        // Lines count from 1, so the line count is also the number of the last line.
        if (loaded)
            loaded->goToLine(loaded->document().file()->lineCount(), DocumentView::kScrollIntoView);
    });
    add(GoToBlockStart, [](DocumentWindow&, WindowDocumentView* loaded) { goToBlockEdge(loaded, true); });
    add(GoToBlockEnd, [](DocumentWindow&, WindowDocumentView* loaded) { goToBlockEdge(loaded, false); });
    add(GoToCurrentLine, [](DocumentWindow&, WindowDocumentView* loaded) {
        if (loaded)
            loaded->goToLine(loaded->currentLine(), DocumentView::kCentre);
    });
    add(Convert, [](DocumentWindow& window, WindowDocumentView* loaded) {
        if (loaded)
            loaded->convertWithDialog(&window);
    });
    add(Preprocess, [](DocumentWindow& window, WindowDocumentView* loaded) {
        if (loaded)
            loaded->preprocessWithDialog(&window);
    });
    add(FreeSymbolList, [](DocumentWindow&, WindowDocumentView* loaded) {
        if (loaded)
            loaded->freeSymbolList();
    });
    add(FreePreprocessInfo, [](DocumentWindow&, WindowDocumentView* loaded) {
        if (loaded)
            loaded->freePreprocessInfo();
    });
    add(TextFont, [](DocumentWindow& window, WindowDocumentView*) {
        if (ViewWindow* view = window.viewWindow())
            view->chooseFont();
    });
    add(Files, [](DocumentWindow& window, WindowDocumentView*) { window.chooseFromFiles(); });
}

void DocumentWindow::chooseFromFiles() {
    // With no file or a single one there is nothing to choose, so no dialog appears.
    if (files_.count() < 2)
        return;
    std::vector<std::string> names;
    // File entries are numbered from 1, and the names are collected in that order so that the
    // chosen position can be used directly as an entry number.
    for (std::uint32_t i = 1; i <= files_.count(); ++i)
        names.push_back(files_.entryName(i));
    // A result of 0 means that nothing was chosen and the current file stays.
    if (const int chosen = chooseFile(this, names))
        files_.select(static_cast<std::uint32_t>(chosen));
}

bool DocumentWindow::selectAll() {
    WindowDocumentView* file = loadedFile();
    if (!file)
        return false;
    file->clearSelection();
    file->extendSelection(1, 1);
    file->extendSelection(file->document().file()->lineCount(), DocumentView::kEndOfLine);
    return true;
}

bool DocumentWindow::joinLines() {
    WindowDocumentView* file = loadedFile();
    if (!file)
        return false;
    SOURCE_FILE* source = file->document().sourceFile();
    const std::uint32_t line = file->currentLine();
    // The caret's line is a shown line, so it is compared with the count of shown lines. This test
    // also comes first below, which keeps realLineOf from being asked for a line past the end.
    const bool last = line >= source->lineCount();
    // With excluded lines left out, the next shown line must also be the next line of the text.
    const bool neighbours = last || !source->showsIncludedOnly() ||
                            source->realLineOf(static_cast<std::uint32_t>(line + 1)).number == source->realLineOf(line).number + 1u;
    if (last || !neighbours || !file->joinLines(line)) {
        ui().beep();
        return false;
    }
    return true;
}

// Flips one option where it currently lives. Line numbers and nestings belong to the view window,
// tabs and completeness to the document; without that owner, the profile default is flipped
// instead.
void DocumentWindow::toggleViewOption(int number) {
    using namespace command;
    WindowDocumentView* file = currentFile();
    // An entry without loaded text counts as no document here, so its options fall through to the
    // profile.
    VIEWED_DOCUMENT* document = file && file->document().file() ? &file->document() : nullptr;
    Profile& settings = profile();
    switch (number) {
    case command::FileListBar: toggleFileListBar(); break;
    case LineNumberings:
        if (ViewWindow* view = viewWindow())
            view->toggleLineNumbers();
        else
            reportProfileWrite(settings.setShowLineNumberings(!settings.showLineNumberings()), settings, this);
        break;
    case BlockNestings:
        if (ViewWindow* view = viewWindow())
            view->toggleNestings();
        else
            reportProfileWrite(settings.setShowBlockNestings(!settings.showBlockNestings()), settings, this);
        break;
    case HighlightComments:
        // Comment highlighting has no profile default, so without a document this does nothing.
        if (document)
            file->setHighlightComments(!document->highlightComments());
        break;
    case ShowTabs:
        if (document)
            file->setShowTabs(!document->showTabs());
        else
            reportProfileWrite(settings.setShowTabs(!settings.showTabs()), settings, this);
        break;
    case ShowComplete:
        if (document)
            file->setShowComplete(!document->showComplete());
        else
            reportProfileWrite(settings.setShowComplete(!settings.showComplete()), settings, this);
        break;
    default: break;
    }
    // Runs for every number, even one that changed nothing, so the menu check marks are worked out
    // again.
    frame_.markMenusStale();
}

void DocumentWindow::setTabSize(int size) {
    // The size is set on the loaded file alone when there is one; the profile default changes only
    // when there is none.
    if (WindowDocumentView* file = currentFile(); file && file->document().file())
        file->setTabSize(static_cast<std::uint32_t>(size));
    else
        reportProfileWrite(profile().setTabSize(size), profile(), this);
    frame_.markMenusStale();
}

int DocumentWindow::tabSize() const {
    const WindowDocumentView* file = currentFile();
    return file ? file->tabSize() : 4;
}

std::string DocumentWindow::wordAtCaret() const {
    WindowDocumentView* file = currentFile();
    TEXT_FILE* text = file ? file->document().file() : nullptr;
    if (!text)
        return {};
    file->use();
    const SelectionEndpoint& caret = file->document().selection().caret;
    if (caret.line == 0)
        return {};
    // wordAtColumn wants somewhere to put the start of the word; the value is not used here.
    std::size_t start = 0;
    const char* word = text->wordAtColumn(caret.line, caret.column, &start);
    // A null result becomes an empty string, since a std::string must not be built from null.
    return word ? word : "";
}

// Facts are filled in layers, and later layers overwrite earlier ones: first the profile defaults,
// then the view window, then the document. An early return therefore leaves the values of the
// layers already passed.
void DocumentWindow::describe(MenuFacts& facts) const {
    const Profile& settings = profile();
    facts.fileListBar = fileListBarShown_;
    facts.windowFiles = files_.count();
    facts.lineNumberings = settings.showLineNumberings();
    facts.blockNestings = settings.showBlockNestings();
    facts.showTabs = settings.showTabs();
    facts.showComplete = settings.showComplete();
    facts.editingAllowed = settings.allowEdit();
    if (const ViewWindow* view = viewWindow()) {
        facts.lineNumberings = view->showLineNumbers();
        facts.blockNestings = view->showNestings();
        facts.editingAllowed = view->allowEdit();
    }
    WindowDocumentView* file = currentFile();
    if (!file)
        return;
    VIEWED_DOCUMENT& document = file->document();
    facts.busy = file->documentBusy();
    // closable() is the opposite of the fact wanted, hence the negation.
    facts.fileBusy = !file->closable();
    facts.selection = !document.selection().empty();
    facts.symbolList = document.symbols() != nullptr;
    facts.includedSymbols = document.symbols() && document.symbols()->isCopyForIncludedFile();
    facts.blockInfo = document.blocks() != nullptr;
    SOURCE_FILE* source = document.sourceFile();
    // Either block information or a visible map is enough, so the menus count a file as having
    // preprocessing information even when only one of them remains.
    facts.preprocessInfo = facts.blockInfo || (source && source->visibleMap());
    facts.highlightComments = document.highlightComments();
    facts.showTabs = document.showTabs();
    facts.showComplete = document.showComplete();
    // Without a source, the loaded, hasLines and modified facts keep the values the caller gave
    // them.
    if (!source)
        return;
    facts.loaded = true;
    facts.hasLines = source->lineCount() > 0;
    facts.modified = source->modified();
}

void DocumentWindow::describe(AboutFacts& facts) const {
    WindowDocumentView* file = currentFile();
    SOURCE_FILE* source = file ? file->document().sourceFile() : nullptr;
    // An empty source is treated like no document at all, so the about box receives none of the
    // facts below.
    if (!source || source->lineCount() == 0)
        return;
    VIEWED_DOCUMENT& document = file->document();
    facts.document = true;
    facts.modified = source->modified();
    facts.preprocessed = source->visibleMap() != nullptr || document.symbols() != nullptr;
    facts.showComplete = document.showComplete();
    facts.currentFile = files_.currentIndex();
    facts.fileCount = files_.count();
    facts.path = source->fullPathName();
    facts.lineCount = source->storedLineCount();
    // The run's flags and symbol count exist only with a symbol table; a document preprocessed
    // without one leaves results as it was.
    if (const SYMBOL_TABLE* symbols = document.symbols()) {
        facts.results = true;
        facts.runFlags = symbols->options();
        facts.symbolCount = symbols->count();
    }
}

// ---- Definitions ----

RealLine DocumentWindow::textLine(std::uint32_t line) const {
    // With no current file there is no mapping to apply, and the number passes through unchanged.
    const WindowDocumentView* file = currentFile();
    return file ? file->realLineOf(line) : RealLine{line};
}

void DocumentWindow::diveInto(const SYMBOL& symbol) {
    WindowDocumentView* file = currentFile();
    // A symbol without a set definition position, or without a file chain, has nowhere to go, and
    // the view does not move.
    if (!file || !symbol.definedAt.isSet() || !symbol.definedAt.fileChain)
        return;
    const POSITION& place = symbol.definedAt;
    const CHAIN& files = *place.fileChain;
    if (files.count == 0 || place.lineChain->count == 0) {
        // Defined in this very document.
        file->goToLine(shownLine({place.line}), DocumentView::kCentre);
        return;
    }
    // The last entry of the chain is the file that holds the definition. With a chain of three
    // files, entry 2 is opened.
    const char* path = FileList::path(files[static_cast<std::uint32_t>(files.count - 1)]);
    // The table is fetched before openFile, because that call may make another file current and
    // the include context must come from the document the jump started in.
    const SYMBOL_TABLE* includer = file->document().symbols();
    if (!path || !openFile(path, {}, false))
        return;
    WindowDocumentView* opened = currentFile();
    // A pass runs only for a different file that has no symbols yet, so existing results are not
    // replaced and the starting document is not run again as an include.
    if (includer && opened != file && !opened->document().symbols()) {
        const IncludeContext context = includer->includeContextOf(place, 0);
        if (context)
            opened->preprocess(&context);
    }
    // shownLine asks the current file, so it must wait until the target is open and any pass
    // requested above has been started.
    opened->goToLine(shownLine({place.line}), DocumentView::kCentre);
}

// Returns whether a place was found for the request, not whether the jump succeeded.
bool DocumentWindow::goToSymbolPlace(const SymbolPlaceRequest& request) {
    WindowDocumentView* file = currentFile();
    const SYMBOL_TABLE* table = file ? file->document().symbols() : nullptr;
    const std::optional<SymbolPlace> place = table ? placeOf(*table, request) : std::nullopt;
    if (!place)
        return false;
    // An empty path means the place lies in the current document, so no file is opened.
    if (place->path.empty()) {
        file->goToLine(shownLine(place->line), DocumentView::kCentre);
        return true;
    }
    // A file that cannot be opened still counts as found, so the caller gets true although the
    // view has not moved.
    if (!openFile(place->path, {}, false))
        return true;
    WindowDocumentView* opened = currentFile();
    if (place->context && opened != file && !opened->document().symbols())
        opened->preprocess(&place->context);
    opened->goToLine(shownLine(place->line), DocumentView::kCentre);
    return true;
}

// ---- The symbol browser's pending target ----

void DocumentWindow::postPendingTarget(PendingTarget target) {
    // The target is stored before its event is posted. A second call before delivery replaces the
    // first target; the first event then runs the newer one, and the second event finds nothing
    // pending.
    pending_ = std::move(target);
    // The event queue takes ownership of the event, so it must not be deleted here.
    QCoreApplication::postEvent(this, new QEvent(kPendingTargetEvent));
}

void DocumentWindow::handlePendingTarget() {
    if (!pending_)
        return;
    PendingTarget target = std::move(*pending_);
    // Moving from the optional's value leaves it engaged, so it is cleared explicitly. This
    // happens before the callback runs, so that a target posted by the callback is kept for its
    // own event.
    pending_.reset();
    // The target is dropped if its callback is empty or if the window has lost its current file by
    // the time the event arrives.
    if (target.definition && currentFile())
        target.definition(*this);
}

} // namespace znl
