// Start-up: the library checks, the command line, the application object and the frame.
#include "viewer/shell/viewer_start.h"

#include "platform/core/atomic_file.h"
#include "platform/core/console_ui.h"
#include "platform/core/file_contents.h"
#include "platform/core/message_boxes.h"
#include "platform/core/open_file_request.h"
#include "platform/core/paths.h"
#include "platform/gui/qt_ui.h"
#include "predefines/predefines.h"
#include "regex/library.h"
#include "settings/profile.h"
#include "viewer/print/print_to_pdf.h"
#include "viewer/shell/command_installers.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/main_frame.h"
#include "viewer/shell/termination_signals.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace znl {

namespace {

constexpr std::uint32_t kClientVersion = 528;
/// The running viewer may ask the user questions (a long line, a modified file) before it answers.
constexpr std::chrono::seconds kHandOverTimeout{120};

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

/// Lets the frame lay itself out, run the pass a file that opened asks for, and paint, then
/// saves its picture.
int writeScreenshot(MainFrame& frame, const std::string& path) {
    for (int i = 0; i < 5 || frame.automaticRunPending(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!frame.grab().save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "zanola: cannot write the screenshot %s\n", path.c_str());
        return 1;
    }
    return 0;
}

/// Hands the file of `commandLine` to the viewer that listens: the exit status, or none when that
/// viewer went away meanwhile and this one starts after all.
std::optional<int> handOver(const ViewerCommandLine& commandLine) {
    const auto path = fullPath(commandLine.file);
    if (!path) {
        std::fprintf(stderr, "zanola: cannot find the full path of %s\n", commandLine.file.c_str());
        return 1;
    }
    std::string problem;
    switch (sendOpenFileRequest(*path, commandLine.line, kHandOverTimeout, &problem)) {
    case OpenFileAnswer::Handled: return 0;
    case OpenFileAnswer::NoViewer: return std::nullopt;
    case OpenFileAnswer::NotHandled: {
        // The answer is one byte: what the viewer found is found here again, to say why.
        const std::string reason = checkRegularFile(*path).message(*path);
        std::fprintf(stderr, "zanola: the running viewer could not open %s\n",
                     reason.empty() ? path->c_str() : reason.c_str());
        return 1;
    }
    case OpenFileAnswer::NotResponding:
        std::fprintf(stderr, "zanola: the running viewer does not answer; %s was not opened\n", path->c_str());
        return 1;
    case OpenFileAnswer::Unusable:
        std::fprintf(stderr, "zanola: %s\n", problem.c_str());
        return 1;
    }
    return 1;
}

/// "--print-pdf OUT FILE": no window and no listening socket; boxes go to standard error.
int printFromCommandLine(int argc, char** argv, const ViewerCommandLine& commandLine) {
    // Scripts print without a display; the offscreen platform has the same fonts.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    if (const std::string refusal = libraryRefusal(); !refusal.empty()) {
        showError(refusal);
        return -1;
    }
    if (commandLine.init && !commandLine.init->ends_with('/')) {
        const auto full = fullPath(*commandLine.init);
        if (!full || !profile().switchTo(*full)) {
            std::fprintf(stderr, "zanola: cannot use the profile file %s\n", commandLine.init->c_str());
            return 1;
        }
    }
    if (profile().isFirstRun())
        (void)writeNewProfileDefaults(profile()); // unwritten, the fallbacks hold and the next start tries again
    return printFileToPdf(commandLine.file, commandLine.printPdf) ? 0 : 1;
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

std::unique_ptr<MainFrame> startFrame(const ViewerCommandLine& commandLine, const std::string& homeDirectory,
                                      std::unique_ptr<OpenFileServer> server) {
    installCommands(commandRegistry(), homeDirectory);
    auto frame = std::make_unique<MainFrame>(homeDirectory);
    installFrameBars(*frame, commandRegistry());
    if (server)
        frame->listenForRequests(std::move(server));
    frame->start(commandLine);
    return frame;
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
    if (!commandLine.printPdf.empty())
        return printFromCommandLine(argc, argv, commandLine);

    // One viewer listens for the files that later `zanola FILE` commands hand over. A second
    // viewer is started only without a file, or with an init argument of its own.
    auto server = std::make_unique<OpenFileServer>();
    if (commandLine.screenshot.empty()) {
        std::string problem;
        switch (server->listen(problem)) {
        case ListenResult::Listening: break;
        case ListenResult::AnotherViewer:
            server.reset();
            if (!commandLine.file.empty() && !commandLine.init) {
                if (std::optional<int> status = handOver(commandLine))
                    return *status;
            }
            break;
        case ListenResult::Failed:
            std::fprintf(stderr, "zanola: files cannot be handed to this viewer: %s\n", problem.c_str());
            server.reset();
            break;
        }
    } else {
        server.reset();
    }

    // What saves of an earlier viewer that was killed left behind.
    removeStaleTemporaries();
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationName);
    QApplication::setDesktopFileName("zanola");
    QtUi qtUi;
    // A picture is taken without anyone to answer boxes: they go to standard error instead.
    ConsoleUi console;
    std::optional<ScopedUi> unattended;
    if (!commandLine.screenshot.empty())
        unattended.emplace(console);
    if (const std::string refusal = libraryRefusal(); !refusal.empty()) {
        showError(refusal);
        return -1;
    }
    std::unique_ptr<MainFrame> frame = startFrame(
        commandLine, programHomeDirectory(QCoreApplication::applicationDirPath().toStdString()), std::move(server));
    closeOnTerminationSignals(frame.get(), [&frame] { frame->closeWhenRunEnded(); });
    if (!commandLine.screenshot.empty())
        return writeScreenshot(*frame, commandLine.screenshot);
    const int status = QApplication::exec();
    frame.reset();
    return status;
}

} // namespace znl
