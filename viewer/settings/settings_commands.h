// The commands that open the settings dialogs and the user guide, registered with the frame.
#pragma once

#include <string>

namespace znl {

class CommandRegistry;

/// Options, Tabs Settings, Preprocess Settings and the three help topics of the guide beside
/// `homeDirectory`. Also installs the Convert Tabs and Preprocess dialogs as the document layer's
/// dialogs, which the document windows' Convert and Preprocess commands open.
void installSettingsCommands(CommandRegistry& registry, std::string homeDirectory);

} // namespace znl
