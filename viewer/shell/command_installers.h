// Where every subsystem registers its command handlers.
#pragma once

#include "viewer/shell/command_registry.h"

#include <string>

namespace znl {

/// Registers the frame's and the document windows' commands and calls each subsystem's install
/// function (command_installers.cpp holds the list); the help is looked for in `homeDirectory`.
void installCommands(CommandRegistry& registry, const std::string& homeDirectory);

class MainFrame;
/// Docks the bars that live as long as `frame` (the search bar) and registers their commands.
void installFrameBars(MainFrame& frame, CommandRegistry& registry);

} // namespace znl
