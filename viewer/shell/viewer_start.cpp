// Start-up: the library checks, the command line, the application object and the frame.
#include "viewer/shell/viewer_start.h"

#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "platform/gui/qt_ui.h"
#include "predefines/predefines.h"
#include "regex/library.h"
#include "viewer/shell/command_installers.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/main_frame.h"

#include <QApplication>

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace znl {

namespace {

constexpr std::uint32_t kClientVersion = 528;

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

/// Lets the frame lay itself out and paint, then saves its picture.
int writeScreenshot(MainFrame& frame, const std::string& path) {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    if (!frame.grab().save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "zanola: cannot write the screenshot %s\n", path.c_str());
        return 1;
    }
    return 0;
}

} // namespace

std::string libraryRefusal() {
    if (const char* refusal = ZNLDEFCHECKCOMPATIBILITY(kClientVersion))
        return refusal;
    if (const char* refusal = RECheckCompatibility(kClientVersion, sizeof(REGULAR_EXPRESSION)))
        return refusal;
    return {};
}

std::string programHomeDirectory(const std::string& programDirectory) {
    const std::string shared = joinPath(programDirectory, "../share/zanola");
    if (isDirectory(shared))
        if (auto full = fullPath(shared))
            return *full;
    return programDirectory;
}

int runViewer(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ViewerCommandLine commandLine = parseCommandLine(arguments, exists);
    switch (commandLine.action) {
    case ViewerCommandLine::Action::Help: std::fputs(usageText().c_str(), stdout); return 0;
    case ViewerCommandLine::Action::Version: std::fputs(versionText().c_str(), stdout); return 0;
    case ViewerCommandLine::Action::Refuse: std::fprintf(stderr, "zanola: %s\n", commandLine.message.c_str()); return 2;
    case ViewerCommandLine::Action::Run: break;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationName);
    QApplication::setDesktopFileName("zanola");
    QtUi qtUi;
    if (const std::string refusal = libraryRefusal(); !refusal.empty()) {
        showError(refusal);
        return -1;
    }
    installCommands(commandRegistry());
    auto frame = std::make_unique<MainFrame>(
        programHomeDirectory(QCoreApplication::applicationDirPath().toStdString()));
    frame->start(commandLine);
    if (!commandLine.screenshot.empty())
        return writeScreenshot(*frame, commandLine.screenshot);
    const int status = QApplication::exec();
    frame.reset();
    return status;
}

} // namespace znl
