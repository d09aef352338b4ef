// Every command's handler, registered at start-up: the frame's and the document windows' own,
// then the subsystems'. A subsystem that brings commands adds its install call here (see
// command_registry.h).
#include "viewer/shell/command_installers.h"

#include "viewer/browser/browser_commands.h"
#include "viewer/print/print_commands.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/search/search_bar.h"
#include "viewer/search/search_commands.h"
#include "viewer/settings/settings_commands.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/grep_window.h"
#include "viewer/shell/main_frame.h"
#include "viewer/views/line_editor.h"
#include "viewer/views/text_colors_dialog.h"

namespace znl {

void installCommands(CommandRegistry& registry, const std::string& homeDirectory) {
    MainFrame::installCommands(registry);
    DocumentWindow::installCommands(registry);
    installSettingsCommands(registry, homeDirectory);
    installGrepCommands(registry);
    installTextColorsCommand(registry);
    installPrintCommands(registry);
    installLineEditorCommands(registry);
    // A line written back makes the grey lines stale: the pass runs again once editing stops.
    LineEditor::setEditedHandler([](DocumentView& view) {
        if (auto* file = dynamic_cast<WindowDocumentView*>(&view); file && theMainFrame())
            theMainFrame()->preprocessSoon(*file, true);
    });
    installBrowserCommands(registry, [](QWidget& within, const SymbolPlaceRequest& request) {
        for (QWidget* widget = &within; widget; widget = widget->parentWidget())
            if (auto* window = qobject_cast<DocumentWindow*>(widget)) {
                window->postPendingTarget(
                    {.definition = [request](DocumentWindow& target) { target.goToSymbolPlace(request); }});
                return;
            }
    });
}

void installFrameBars(MainFrame& frame, CommandRegistry& registry) {
    auto* bar = new SearchBar([&frame] {
        const CommandContext context = frame.commandContext();
        return SearchTarget{context.file, context.view};
    });
    bar->setShowRequest([&frame](bool) { frame.runCommand(command::SearchBar); });
    frame.setSearchBar(bar);
    installSearchCommands(registry, *bar);
    // The handler holds `frame` by reference and `bar` by pointer, so both must outlive its
    // registration. Without a word at the caret nothing is searched.
    registry.add(command::SearchWord, {.run = [&frame, bar](const CommandContext&) {
        if (DocumentWindow* window = frame.activeWindow())
            if (const std::string word = window->wordAtCaret(); !word.empty())
                bar->searchFor(word);
    }});
}

} // namespace znl
