// The user guide: help/index.html in the home directory, shown by the desktop's web browser.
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
inline constexpr const char* kHelpNotShownText = "The desktop could not show the help file %s.";

/// Opens the guide beside `homeDirectory` at `topic` through QDesktopServices. False, after an
/// error box over `owner`, when the file is missing or the desktop cannot show it.
ZNL_GUI_API bool openHelp(const std::string& homeDirectory, const char* topic, QWidget* owner);

} // namespace znl
