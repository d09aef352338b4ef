// The commands that open the settings dialogs and the user guide, registered with the frame.
#pragma once

#include <string>

namespace znl {

class CommandRegistry;

/// Options, Tabs Settings, Preprocess Settings, Convert, Preprocess, and the three help topics
/// of the guide beside `homeDirectory`. Also installs the Convert Tabs and Preprocess dialogs
/// as the document layer's dialogs.
void installSettingsCommands(CommandRegistry& registry, std::string homeDirectory);

} // namespace znl
