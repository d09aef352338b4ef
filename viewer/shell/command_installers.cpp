// The subsystems' command handlers, registered once at start-up. A subsystem that brings
// commands adds its install call here (see command_registry.h).
#include "viewer/shell/command_installers.h"

namespace znl {

void installCommands(CommandRegistry&) {}

} // namespace znl
