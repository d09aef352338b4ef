// Start-up of the frame, applying the profile's settings and routing files to document windows.
#include "document/compiler_cache.h"
#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "settings/profile.h"
#include "viewer/bars/tool_bar.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/frame_geometry.h"
#include "viewer/shell/main_frame.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>

#include <unistd.h>

namespace znl {

// Brings the frame up and routes files to document windows. start applies the profile, then the
// init argument, which may select another profile and apply it again, and only then shows the
// frame and opens a file or an empty window. openDocument picks a window that holds the file, a
// new one or the active one, and does the opening through active_.
inline constexpr const char* kCannotAccessDirectory = "Cannot access directory %s";
inline constexpr const char* kNoNewWindow = "Failed to open a new MDI window";

void MainFrame::start(const ViewerCommandLine& commandLine) {
    applySettings();
    // The init argument comes first, so that sample.txt is looked for in the home directory it
    // names and the first-run test reads the profile it selects.
    if (commandLine.init)
        applyInitArgument(*commandLine.init);
    Profile& settings = profile();
    if (settings.isFirstRun())
        (void)writeNewProfileDefaults(settings); // unwritten, the fallbacks hold and the next start tries again
    std::string file;
    if (!commandLine.file.empty()) {
        if (auto full = fullPath(commandLine.file))
            file = *full;
    } else if (settings.isFirstRun()) {
        // Unwritten, the next start shows the sample again: nothing the user set is lost.
        (void)settings.writeVersion();
        file = joinPath(homeDirectory_, "sample.txt");
    }
    show();
    if (!file.empty()) {
        if (newDocumentWindow())
            active_->openFile(file, RealLine{commandLine.line}, true);
    } else if (!settings.openWithNewWindow()) {
        newDocumentWindow();
    }
    if (active_)
        active_->showMaximized();
}

bool writeNewProfileDefaults(Profile& settings) {
    // The compiler the user has, as the command-line pass takes it.
    return settings.writeNewProfileDefaults(programFile("cc") ? "cc" : "");
}

// A trailing slash marks a directory: "/a/cfg/" only sets the home directory to "/a/cfg", while
// "/a/cfg/x.ini" sets the same home and also switches to that profile. The slash is noted first
// and put back after fullPath, so that directoryPart takes in the last name too.
void MainFrame::applyInitArgument(const std::string& init) {
    const bool directory = init.ends_with('/');
    auto full = fullPath(init);
    if (!full)
        return;
    std::string path = *full;
    if (directory)
        appendSeparator(path);
    std::string home(directoryPart(path));
    dropTrailingSeparator(home);
    homeDirectory_ = home;
    // An unreadable home is reported but kept, and a named profile is still switched to.
    if (::access(home.c_str(), R_OK | X_OK) != 0)
        showError(format(kCannotAccessDirectory, home.c_str()), this);
    if (!directory)
        switchProfile(&path);
}

void MainFrame::applySettings() {
    Profile& settings = profile();
    if (std::string directory = settings.workingDirectory(); !directory.empty())
        [[maybe_unused]] int ignored = ::chdir(directory.c_str()); // failure is silent here
    if (auto saved = settings.loadFrameRect()) {
        if (isVisible())
            showNormal();
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // Without a screen the area is the saved size at the origin, so the frame keeps its size
        // and moves to 0, 0.
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, saved->width, saved->height);
        setGeometry(keepOnScreen(QRect(saved->left, saved->top, saved->width, saved->height), area));
    }
    toolBarShown_ = settings.showToolBar();
    toolBar_->setVisible(toolBarShown_);
    searchBarShown_ = settings.showSearchBar();
    if (searchBar_)
        searchBar_->setVisible(searchBarShown_);
    if (active_) {
        active_->setFileListBar(settings.showFileListBar());
        active_->forgetLastOpenDirectory();
    }
    markMenusStale();
    if (active_)
        active_->setFocus();
}

void MainFrame::writeFrameState() {
    const QRect rect = normalGeometry();
    // Only where the window opens next time: not worth a box while the program closes or switches.
    (void)profile().saveFrameRect({rect.x(), rect.y(), rect.width(), rect.height()});
}

bool MainFrame::openDocument(const std::string& path, RealLine line, bool fromMenu) {
    DocumentWindow* holder = nullptr;
    if (!fromMenu && !path.empty())
        for (DocumentWindow* window : documentWindows())
            if (window->holdsFile(path)) {
                holder = window;
                break;
            }
    DocumentWindow* created = nullptr;
    if (!holder && (!active_ || profile().openWithNewWindow())) {
        created = createDocumentWindow(active_ == nullptr);
        if (!created)
            showNote(kNoNewWindow, this);
    }
    // The steps below work on active_, so the holder has to become the active window first.
    if (holder)
        client_->setActiveSubWindow(holder);
    // If creating a window failed but another is active, the file is opened in that one.
    if (!active_)
        return false;
    if (active_->isMinimized())
        active_->showMaximized();
    const bool opened = active_->openFile(path, line, fromMenu);
    // Only a window made for this call is closed again, so a failed opening leaves no empty window
    // behind.
    if (!opened && created)
        created->close();
    return opened;
}

} // namespace znl
