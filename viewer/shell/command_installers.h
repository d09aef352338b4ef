// Where every subsystem registers its command handlers.
#pragma once

#include "viewer/shell/command_registry.h"

namespace znl {

/// Calls each subsystem's install function (command_installers.cpp holds the list).
void installCommands(CommandRegistry& registry);

class MainFrame;
/// Docks the bars that live as long as `frame` (the search bar) and registers their commands.
void installFrameBars(MainFrame& frame, CommandRegistry& registry);

} // namespace znl
