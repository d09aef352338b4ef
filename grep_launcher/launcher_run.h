// The grep launcher from its arguments to its exit status, around one modal grep session.
#pragma once

#include "grep_launcher/file_opener.h"

#include <string>
#include <vector>

namespace znl::launcher {

struct LauncherSetup {
    std::string engineLibrary; ///< libZNLREG.so
    std::string viewerProgram; ///< started when no viewer runs
    OpenerTimes times;
};

/// Needs a `QApplication` and an installed `Ui`. With arguments (a grep command line) the search
/// starts at once; without, the dialog shows last time's settings. The settings go back to the
/// system profile when the dialog closes. 0, or 1 when the engine could not be loaded, the dialog
/// not be shown or the settings not be kept.
int runLauncher(const std::vector<std::string>& arguments, const LauncherSetup& setup);

} // namespace znl::launcher
