// The browser's commands, registered with the frame, and the one symbol box of the run.
#include "viewer/browser/browser_commands.h"

#include "document/viewed_document.h"
#include "preprocess/source_file.h"
#include "preprocess/visible_map.h"
#include "viewer/browser/browse_symbol_dialog.h"
#include "viewer/browser/symbol_box.h"
#include "viewer/browser/why_line_dialog.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"
#include "viewer/views/text_window.h"
#include "viewer/views/view_window.h"

#include <QPointer>

namespace znl {

namespace {

/// The word at the caret, the one the text pane's menu names ("Lookup NAME At Line 7"); without
/// one the selected text when the selection lies on one line; else "".
std::string lookedUpName(VIEWED_DOCUMENT& document) {
    const SelectionEndpoint& caret = document.selection().caret;
    std::size_t start = 0;
    if (const char* word = caret.line != 0 && document.file()
                               ? document.file()->wordAtColumn(caret.line, caret.column, &start)
                               : nullptr;
        word && *word)
        return word;
    return document.selectedText().value_or("");
}

/// Shows `line` of the file (where the line would be while excluded lines are left out).
void goToRealLine(WindowDocumentView& file, RealLine line) {
    file.goToLine(file.shownLineOfReal(line), DocumentView::kCentre);
}

void browse(const CommandContext& context, bool withName, const SymbolPlaceHandler& goTo) {
    if (!context.file || !context.window)
        return;
    WindowDocumentView& file = *context.file;
    file.use();
    VIEWED_DOCUMENT& document = file.document();
    const SYMBOL_TABLE* table = document.symbols();
    SOURCE_FILE* source = document.sourceFile();
    if (!table || !source || source->lineCount() == 0)
        return;
    const RealLine line = source->realLineOf(file.currentLine());
    std::optional<std::string> name;
    if (withName)
        name = lookedUpName(document);
    BrowseSymbolDialog dialog(context.frame, *table, line, name, &document);
    dialog.exec();
    if (dialog.chosenPlace())
        goTo(*context.window, *dialog.chosenPlace());
    else if (dialog.chosenLine() != RealLine{})
        goToRealLine(file, dialog.chosenLine());
}

QPointer<SymbolBox>& openBox() {
    static QPointer<SymbolBox> box;
    return box;
}

/// The current line of the active file, as the line-number bar counts it, explained from the
/// document's last run.
void explainCurrentLine(const CommandContext& context, const SymbolPlaceHandler& goTo) {
    if (!context.file || !context.window)
        return;
    WindowDocumentView& file = *context.file;
    file.use();
    const SOURCE_FILE* source = file.document().sourceFile();
    if (!source)
        return;
    const std::optional<WhyLineChoice> chosen =
        explainInDialog(context.frame, file.document(), source->realLineOf(file.currentLine()));
    if (chosen && chosen->place)
        goTo(*context.window, *chosen->place);
    else if (chosen && chosen->line != RealLine{})
        goToRealLine(file, chosen->line);
}

} // namespace

void installBrowserCommands(CommandRegistry& registry, SymbolPlaceHandler goTo) {
    registry.add(command::BrowseSymbols, {.run = [goTo](const CommandContext& context) { browse(context, false, goTo); }});
    registry.add(command::LookupSymbol, {.run = [goTo](const CommandContext& context) { browse(context, true, goTo); }});
    registry.add(command::WhyLine, {
        .run = [goTo](const CommandContext& context) { explainCurrentLine(context, goTo); },
        .enabled = [](const CommandContext& context) {
            const SOURCE_FILE* source = context.file ? context.file->document().sourceFile() : nullptr;
            return source && source->groupLog != nullptr;
        },
    });
    ViewWindow::setSymbolBoxOpener([goTo](ViewWindow& view, const SYMBOL& symbol, QPoint screenPoint) {
        DocumentView* shown = view.document();
        if (!shown || !shown->document().sourceFile())
            return;
        QWidget& pane = *view.textWindow().viewport();
        const QPoint mouse = pane.mapFromGlobal(screenPoint);
        const int row = std::max(view.lineAt(mouse.y()), 1);
        const RealLine line = shown->document().sourceFile()->realLineOf(static_cast<std::uint32_t>(row));
        if (openBox())
            openBox()->close();
        openBox() = new SymbolBox(view, symbol, line, goTo);
        openBox()->showAt(pane, mouse, view.lineHeightPixels());
    });
}

} // namespace znl
