// The print commands of the menus: Print (109), Printer Setup (110) and Page Setup (111).
#pragma once

namespace znl {

class CommandRegistry;

/// Registers the three handlers. The printer set-up lives in the profile: each command reads it
/// when it runs and writes it back at once when a dialog changed it, so a profile switched at run
/// time brings its own set-up and nothing is lost when the program ends abnormally.
void installPrintCommands(CommandRegistry& registry);

} // namespace znl
