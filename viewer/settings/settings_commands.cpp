// What each settings command hands its dialog and does with its OK.
#include "viewer/settings/settings_commands.h"

#include "platform/gui/help_viewer.h"
#include "settings/profile_write_report.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/settings/convert_tabs_dialog.h"
#include "viewer/settings/options_dialog.h"
#include "viewer/settings/preprocess_dialog.h"
#include "viewer/settings/preprocess_settings_dialog.h"
#include "viewer/settings/tabs_settings_dialog.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/frame_services.h"

#include <QWidget>

namespace znl {

namespace {

// Connects the settings and help commands to their dialogs and applies what the dialogs return. A
// handler copies the present values into a plain structure, runs the dialog on it and, after OK,
// passes the result to the current file's view or to the profile. The document layer reaches two
// further dialogs through a hooks object installed together with the commands. Menus are marked
// stale afterwards, provided there is a main frame.
void markMenusStale() {
    if (FrameServices* frame = mainFrame())
        frame->markMenusStale();
}

/// With a current file the values are its document's, and the document view sets them (writing
/// the defaults too); without one they are the profile's defaults.
void runTabsSettingsCommand(const CommandContext& context) {
    WindowDocumentView* file = context.file;
    TabsSettings settings = TabsSettings::fromProfile(profile());
    if (file)
        settings = {static_cast<int>(file->tabSize()), static_cast<int>(file->document().newTabSize()),
                    file->document().showTabs()};
    if (!runTabsSettings(context.frame, settings))
        return;
    if (file) {
        file->setTabSize(static_cast<std::uint32_t>(settings.tabSize));
        file->setNewTabSize(static_cast<std::uint32_t>(settings.newTabSize));
        file->setShowTabs(settings.showTabs);
    } else {
        (void)settings.writeTo(profile(), context.frame); // a failed write has shown its box
    }
    markMenusStale();
}

/// Show Complete is a view option (the current file's, else the default); the others are keys.
void runPreprocessSettingsCommand(const CommandContext& context) {
    WindowDocumentView* file = context.file;
    const bool showComplete = file ? file->document().showComplete() : profile().showComplete();
    PreprocessSettings settings = PreprocessSettings::fromProfile(profile(), showComplete);
    if (!runPreprocessSettings(context.frame, profile(), settings))
        return;
    (void)settings.writeTo(profile(), context.frame); // a failed write has shown its box
    if (settings.showComplete != showComplete) {
        if (file)
            file->setShowComplete(settings.showComplete);
        else
            reportProfileWrite(profile().setShowComplete(settings.showComplete), profile(), context.frame);
    }
    markMenusStale();
}

/// The document layer's Convert Tabs and Preprocess dialogs.
class SettingsDialogHooks : public DocumentWindowHooks {
public:
    bool convertTabsDialog(WindowHandle owner, std::uint32_t& newTabSize, bool& toNewSize) override {
        ConvertTabs choice{static_cast<int>(newTabSize), toNewSize};
        if (!runConvertTabs(static_cast<QWidget*>(owner), choice))
            return false;
        newTabSize = static_cast<std::uint32_t>(choice.newTabSize);
        toNewSize = choice.toNewTabSize;
        return true;
    }
    bool preprocessDialog(WindowHandle owner, PreprocessOptions& options) override {
        return runPreprocess(static_cast<QWidget*>(owner), options);
    }
};

void addHelpCommand(CommandRegistry& registry, int number, const std::string& homeDirectory, const char* topic) {
    // The directory is copied into the handler, but of the topic only the pointer is kept, so its
    // text must live as long as the registered command.
    registry.add(number, {.run = [homeDirectory, topic](const CommandContext& context) {
                              openHelp(homeDirectory, topic, context.frame);
                          }});
}

} // namespace

void installSettingsCommands(CommandRegistry& registry, std::string homeDirectory) {
    // Static because its address is handed to the document layer and must stay valid after this
    // function returns.
    static SettingsDialogHooks hooks;
    setDocumentWindowHooks(&hooks);
    registry.add(command::Options, {.run = [](const CommandContext& context) {
                                        // The result is not looked at: the menus are marked stale
                                        // after Cancel as well.
                                        runOptions(context.frame, profile());
                                        markMenusStale();
                                    }});
    registry.add(command::TabsSettings, {.run = runTabsSettingsCommand});
    registry.add(command::PreprocessSettings, {.run = runPreprocessSettingsCommand});
    addHelpCommand(registry, command::Contents, homeDirectory, kHelpContents);
    addHelpCommand(registry, command::Overview, homeDirectory, kHelpOverview);
    addHelpCommand(registry, command::RegularExpressionHelp, homeDirectory, kHelpRegularExpression);
}

} // namespace znl
