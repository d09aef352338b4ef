// The run's command handlers.
#include "viewer/shell/command_registry.h"

namespace znl {

CommandRegistry& commandRegistry() {
    static CommandRegistry registry;
    return registry;
}

} // namespace znl
