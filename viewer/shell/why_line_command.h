// "Why Is Line %u Hidden..." of the text-pane menu: the explanation of the current line.
#pragma once

namespace znl {

class CommandRegistry;

void installWhyLineCommand(CommandRegistry& registry);

} // namespace znl
