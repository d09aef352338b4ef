// The user guide: help/index.html in the home directory, shown by the desktop's web browser or,
// without one, by the program itself.
#pragma once

#include "platform/gui/export.h"

#include <string>

class QWidget;

namespace znl {

inline constexpr const char* kHelpFile = "help/index.html";
/// The topics the Help menu opens, as anchors of the guide; null opens it at the top.
inline constexpr const char* kHelpContents = nullptr;
inline constexpr const char* kHelpOverview = "overview";
inline constexpr const char* kHelpRegularExpression = "regular-expressions";

inline constexpr const char* kHelpMissingText = "Cannot open file [%s].";
/// The window that shows the guide where the desktop has no program for HTML.
inline constexpr const char* kHelpWindowName = "Zanola::HelpWindow";

/// Opens the guide beside `homeDirectory` at `topic` through QDesktopServices, or in a text
/// browser window of the program when the desktop cannot show it. False, after an error box over
/// `owner`, when the file is missing.
ZNL_GUI_API bool openHelp(const std::string& homeDirectory, const char* topic, QWidget* owner);

} // namespace znl
