// The search commands of the menus, run by the search bar.
#pragma once

namespace znl {

class CommandRegistry;
class SearchBar;

/// Registers Search, Replace, Search From Top, Forward, Backward and Go To on `bar`, which must
/// live as long as the registry's handlers are used.
void installSearchCommands(CommandRegistry& registry, SearchBar& bar);

} // namespace znl
