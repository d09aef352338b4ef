// znlgrep: one modal grep session whose picked results open in the viewer or an editor.
#include "grep_launcher/help.h"
#include "grep_launcher/launcher_run.h"
#include "platform/core/paths.h"
#include "platform/gui/qt_ui.h"
#include "viewer/shell/grep_engine_binding.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments.front() == "--help") {
        std::fputs(znl::launcher::kLauncherHelp, stdout);
        return 0;
    }
    // The arguments are a grep command line: Qt sees none of them, so "-reverse" stays a word.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    const znl::QtUi qtUi;
    const std::string directory = znl::programDirectory();
    return znl::launcher::runLauncher(
        arguments, znl::launcher::LauncherSetup{znl::GrepEngineBinding::defaultLibraryPath(),
                                                znl::joinPath(directory, "zanola"), {}});
}
