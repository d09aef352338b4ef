// Where every subsystem registers its command handlers.
#pragma once

#include "viewer/shell/command_registry.h"

namespace znl {

/// Calls each subsystem's install function (command_installers.cpp holds the list).
void installCommands(CommandRegistry& registry);

} // namespace znl
