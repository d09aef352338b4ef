// Each search command shows the bar first: a command from the menu always has a visible answer.
#include "viewer/search/search_commands.h"

#include "viewer/search/search_bar.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"

namespace znl {

void installSearchCommands(CommandRegistry& registry, SearchBar& bar) {
    const auto shown = [&bar](void (SearchBar::*command)()) {
        // The member pointer is copied into the handler because the parameter is gone once `shown`
        // returns; the bar itself is held by reference.
        return CommandHandler{.run = [&bar, command](const CommandContext&) {
            bar.requestShown(true);
            (bar.*command)();
        }};
    };
    // These two bypass `shown`: prepareSearch takes an argument, which the member pointer type
    // does not allow, and it shows the bar itself before filling the search field from the
    // selection.
    registry.add(command::Search, {.run = [&bar](const CommandContext&) { bar.prepareSearch(false); }});
    registry.add(command::Replace, {.run = [&bar](const CommandContext&) { bar.prepareSearch(true); }});
    registry.add(command::SearchFromTop, shown(&SearchBar::searchFromTop));
    registry.add(command::SearchForward, shown(&SearchBar::searchForward));
    registry.add(command::SearchBackward, shown(&SearchBar::searchBackward));
    registry.add(command::GoTo, shown(&SearchBar::focusLineNumber));
}

} // namespace znl
