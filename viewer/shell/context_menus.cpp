// The right-button menus: copies of main-menu items, whose commands route like menu commands.
#include "preprocess/source_file.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/main_frame.h"

#include <QMenu>

#include <span>

namespace znl {

namespace {

using namespace command;

// 0 stands for a separator.
constexpr int kGeneral[] = {Open, OpenInitFile, 0, command::FileListBar, LineNumberings, BlockNestings, 0,
                            command::ToolBar, SearchBar, 0, TileHorizontal, TileVertical};
// These items come before the general ones, and only when the active window has a current file;
// the items that depend on the caret follow them.
constexpr int kTextPane[] = {GoToCurrentLine, GoToBlockStart, GoToBlockEnd, 0, About, GoTo, Search, BrowseSymbols};
constexpr int kFileList[] = {Open, Files, 0, NewWindow, TileHorizontal, TileVertical};
constexpr int kFileEntry[] = {Reopen, Save, SaveAs, Close, 0, Preprocess, Convert, 0, Print, Duplicate};
constexpr int kToolBar[] = {SetDirectory, PreprocessSettings, TabsSettings, 0, TextFont, TextColors, 0,
                            CancelPreprocess};
constexpr int kSearchBar[] = {GoToLine1, GoToCurrentLine, GoToLineN, 0, SearchFromTop, SearchForward, SearchBackward};

// The switch has no default, so a compiler that checks enum switches can point out a new kind that
// lacks a list.
std::span<const int> itemsOf(ContextMenuKind kind) {
    switch (kind) {
    case ContextMenuKind::General: return kGeneral;
    case ContextMenuKind::TextPane: return kGeneral; // after the text-pane items
    case ContextMenuKind::FileList: return kFileList;
    case ContextMenuKind::FileEntry: return kFileEntry;
    case ContextMenuKind::ToolBar: return kToolBar;
    case ContextMenuKind::SearchBar: return kSearchBar;
    }
    // Reached only for a value that is no named kind; the empty span makes addItems add nothing.
    return {};
}

/// A menu text without its first '&'.
QString withoutMnemonic(QString text) {
    // Only the first '&' goes, and the key text after "\t" stays: "&Open...\tCtrl+O" becomes
    // "Open...\tCtrl+O". A text without '&' gives -1 and is returned unchanged.
    if (const qsizetype amp = text.indexOf('&'); amp >= 0)
        text.remove(amp, 1);
    return text;
}

// Calls through a member pointer cannot use default arguments, so the empty text is passed
// explicitly; it makes addCopyOf take the text from the command table.
void addItems(MainFrame& frame, QMenu& menu, std::span<const int> items,
              QAction* (MainFrame::*add)(QMenu&, int, const QString&)) {
    for (int number : items) {
        if (number == 0)
            menu.addSeparator();
        else
            (frame.*add)(menu, number, {});
    }
}

} // namespace

// Builds a new action rather than sharing the frame's own, so the copy can carry another text. Its
// enabled and checked states are a snapshot taken now and do not follow later changes of the
// original.
QAction* MainFrame::addCopyOf(QMenu& menu, int number, const QString& text) {
    QAction* original = action(number);
    const CommandInfo* info = findCommand(number);
    // The table row is read only when no text is given, so a number passed with an empty text must
    // be in the command table, or the null `info` would be dereferenced.
    QAction* copy = menu.addAction(text.isEmpty() ? withoutMnemonic(QString::fromLatin1(info->menuText)) : text);
    copy->setObjectName(original ? original->objectName() : QString());
    copy->setData(number);
    if (original) {
        copy->setEnabled(original->isEnabled());
        copy->setCheckable(original->isCheckable());
        copy->setChecked(original->isChecked());
    }
    // QAction emits triggered when the user activates the item, not from setChecked, so copying
    // the check mark above runs nothing. The number is captured by value because the lambda
    // outlives this call.
    connect(copy, &QAction::triggered, this, [this, number] { runCommand(number); });
    return copy;
}

void MainFrame::showContextMenu(QPoint screenPoint, ContextMenuKind kind) {
    // Must come before any item is added: addCopyOf copies the state of the frame's actions, which
    // may be out of date while the menus are only marked stale.
    refreshMenus();
    QMenu menu(this);
    menu.setObjectName("Zanola::ContextMenu");
    // addTextPaneItems dereferences both the active window and its current file, so both are
    // tested here. Without them a text pane gets just the general items.
    if (kind == ContextMenuKind::TextPane && active_ && active_->currentFile()) {
        addItems(*this, menu, kTextPane, &MainFrame::addCopyOf);
        addTextPaneItems(menu);
        menu.addSeparator();
    }
    addItems(*this, menu, itemsOf(kind), &MainFrame::addCopyOf);
    menu.exec(screenPoint);
}

} // namespace znl

namespace znl {

// Adds the items that depend on the caret: the word, the line's symbols, the line's hidden state
// and a symbol defined there. Each appears only when its data exists. The caller must have made
// sure of an active window with a current file.
void MainFrame::addTextPaneItems(QMenu& menu) {
    WindowDocumentView& file = *active_->currentFile();
    const std::string word = active_->wordAtCaret();
    file.use();
    const SYMBOL_TABLE* symbols = file.document().symbols();
    // A freed symbol list leaves the run's record of its groups: the line can still be explained.
    const SOURCE_FILE* source = file.document().sourceFile();
    const bool explains = source && source->groupLog;
    if (word.empty() && !symbols && !explains)
        return;
    // Placed after the early return, so the separator is drawn only when at least one item follows
    // it.
    menu.addSeparator();
    if (!word.empty())
        addCopyOf(menu, command::SearchWord, QStringLiteral("Search %1").arg(QString::fromStdString(word)));
    // The caret's position counts shown lines, while symbols are looked up by text line, so it is
    // translated first. The two differ while excluded lines are left out.
    const std::uint32_t line = active_->textLine(file.currentLine()).number;
    if (symbols) {
        const QString lookup = !word.empty() && symbols->findInForce(word.c_str(), line)
                                   ? QStringLiteral("Lookup %1 At Line %2").arg(QString::fromStdString(word)).arg(line)
                                   : QStringLiteral("Lookup At Line %1").arg(line);
        addCopyOf(menu, command::LookupSymbol, lookup);
    }
    if (explains)
        addCopyOf(menu, command::WhyLine,
                  QStringLiteral("Why Is Line %1 %2...")
                      .arg(line)
                      .arg(file.document().isLineHidden(file.currentLine()) ? QStringLiteral("Hidden")
                                                                            : QStringLiteral("Shown")));
    if (!symbols)
        return;
    // The target is stored in the frame because the menu item carries only a command number, not a
    // symbol. A line that defines no symbol leaves diveTarget_ null and adds no item.
    setDiveTarget(symbolDefinedAt(*symbols, line));
    if (diveTarget_) {
        menu.addSeparator();
        addCopyOf(menu, command::DiveInto, QStringLiteral("Dive Into %1").arg(QString::fromUtf8(diveTarget_->name)));
    }
}

} // namespace znl
