// Loading the grep engine, one modal session whose picked results go to the file opener, and the
// settings kept in the system profile between runs.
#include "grep_launcher/launcher_run.h"

#include "grep_launcher/command_text.h"
#include "platform/core/message_boxes.h"
#include "platform/core/private_profile.h"
#include "viewer/shell/grep_result_handler.h"

#include <QApplication>
#include <QWidget>

namespace znl::launcher {

namespace {

// Runs one grep session from loading the engine to writing the settings back, and returns 1 at the
// first stage that fails. While the dialog is open, picked results pass through the handler to the
// file opener, which can call back to raise the dialog. That callback holds no window pointer: it
// finds the dialog by this object name.
constexpr const char* kGrepDialogName = "ZNLGREPDLG";

class LauncherResultHandler : public GrepResultHandler {
public:
    LauncherResultHandler(const GrepEngineBinding& engine, grep::Session* session, FileOpener& opener)
        : GrepResultHandler(engine, session), opener_(opener) {}

    void openFile(const char* path, std::uint32_t line) override { opener_.open(path, line); }

private:
    FileOpener& opener_;
};

// Does nothing when no visible top-level window bears the name.
void raiseGrepDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(kGrepDialogName) && window->isVisible()) {
            window->showNormal();
            window->raise();
            window->activateWindow();
        }
}

} // namespace

int runLauncher(const std::vector<std::string>& arguments, const LauncherSetup& setup) {
    GrepEngineBinding engine;
    if (const char* message = engine.load(setup.engineLibrary)) {
        ui().messageBox(MessageBoxRequest{kErrorCaption, message, BoxIcon::Stop, BoxButtons::Ok});
        return 1;
    }
    grep::Session* session = engine.REGCreateSession();
    if (!session) {
        showOutOfMemory();
        return 1;
    }
    // Declared before the handler, which keeps a reference to it: locals go in reverse order, so
    // the opener outlives its user.
    FileOpener opener(setup.viewerProgram, raiseGrepDialog, setup.times);
    const LauncherResultHandler handler(engine, session, opener); // deletes the session before the engine unloads

    const bool fromCommandLine = !arguments.empty();
    // The settings come from one source only: the profile is not read when there are arguments.
    if (fromCommandLine)
        engine.REGReadCommandLine(session, grepCommandText(arguments).c_str());
    else
        engine.REGReadSettings(session, nullptr, kProfileSection);
    if (!engine.REGDoModal(session, nullptr, 1, fromCommandLine ? 1 : 0)) {
        showError("The grep dialog could not be shown.");
        return 1;
    }
    // Reached only after the dialog has run, so a dialog that could not be shown leaves the stored
    // settings as they were.
    if (!engine.REGWriteSettings(session, nullptr, kProfileSection)) {
        showError(format("The grep settings could not be written to section %s of %s.", kProfileSection,
                         privateProfilePath(kSystemProfileName).value_or(kSystemProfileName).c_str()));
        return 1;
    }
    return 0;
}

} // namespace znl::launcher
