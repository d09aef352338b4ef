// The settings commands: what each hands its dialog, with and without a current file, and what
// its OK changes.
#include "viewer/settings/settings_commands.h"

#include "tests/viewer_settings/settings_dialog_fixture.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace znl::testing {
namespace {

// Runs the settings commands as the registry hands them out, and two dialogs the document view
// opens itself, then compares the controls shown with the profile keys and view state left behind.
// run() looks the handler up, queues an action for the dialog on driver and calls the handler,
// which returns after the dialog has closed. file decides the case: while it is null the defaults
// in the profile are edited, and after open() the dialog starts from that view's own values.
// Controls are found by number, with 1 pressed for OK and 2 for Cancel.
class SettingsCommands : public SettingsDialogTest {
protected:
    SettingsCommands() { installSettingsCommands(registry, dir.file("home")); }
    ~SettingsCommands() override {
        // Members are destroyed only after this body, so the view is released by hand while the
        // document window hooks are still set; clearing them afterwards leaves none to the next
        // test.
        file.reset();
        setDocumentWindowHooks(nullptr);
    }

    /// Runs `number` on the current file, if any, with `action` on the dialog it opens.
    void run(int number, ModalDriver::Action action) {
        const CommandHandler* handler = registry.find(number);
        ASSERT_NE(handler, nullptr) << number;
        // Commands that only show a message box pass no action; one queued for a dialog that never
        // opens would be left over.
        if (action)
            driver.then(std::move(action));
        handler->run(CommandContext{.file = file.get()});
    }
    void open(const char* text) { file = WindowDocumentView::openDocumentFile(dir.write("a.c", text), false); }
    std::string line(std::uint32_t number) const {
        // A null text, from which no std::string may be built, becomes a readable marker.
        const char* text = file->document().file()->lineText(number);
        return text ? text : "<none>";
    }

    CommandRegistry registry;
    Owned<WindowDocumentView> file;
};

TEST_F(SettingsCommands, OptionsOpensItsDialog) {
    run(command::Options, [](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "optionsdialog");
        click(dialog, "2");
    });
}

TEST_F(SettingsCommands, TabsSettingsChangesTheDefaultsWithoutAFileAndTheFileWithOne) {
    store("VIEW", "TabSize", "5");
    run(command::TabsSettings, [](QWidget& dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "300").text(), "5");
        retype(dialog, "301", "6");
        click(dialog, "302");
        click(dialog, "1");
    });
    EXPECT_EQ(stored("VIEW", "NewTabSize"), "6");
    EXPECT_EQ(stored("VIEW", "ShowTabs"), "F");

    open("\tx\n");
    ASSERT_NE(file, nullptr);
    // 4 differs from the stored size 5, so the dialog can only have it from the view.
    file->setTabSize(4);
    run(command::TabsSettings, [](QWidget& dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "300").text(), "4") << "the file's own";
        retype(dialog, "300", "3");
        click(dialog, "1");
    });
    EXPECT_EQ(file->tabSize(), 3);
    EXPECT_EQ(stored("VIEW", "TabSize"), "3") << "the file writes the default too";
}

TEST_F(SettingsCommands, PreprocessSettingsWritesTheKeysAndShowCompleteAsAViewOption) {
    run(command::PreprocessSettings, [](QWidget& dialog) {
        EXPECT_TRUE(control<QCheckBox>(dialog, "600").isChecked());
        // Each click flips a box: 600 was on and is stored as F, 601 was off and is stored as T.
        click(dialog, "600");
        click(dialog, "601");
        retype(dialog, "607", "A=1");
        click(dialog, "1");
    });
    EXPECT_EQ(stored("VIEW", "ShowComplete"), "F");
    EXPECT_EQ(stored("PROCESS", "ProcessIncludedFiles"), "T");
    EXPECT_EQ(stored("PROCESS", "UserDefines"), "A=1");

    open("#if 0\nx\n#endif\n");
    ASSERT_NE(file, nullptr);
    // The F stored by the first dialog is what the newly opened view starts with.
    EXPECT_FALSE(file->document().showComplete());
    run(command::PreprocessSettings, [](QWidget& dialog) {
        EXPECT_FALSE(control<QCheckBox>(dialog, "600").isChecked()) << "the file's own";
        click(dialog, "600");
        click(dialog, "1");
    });
    EXPECT_TRUE(file->document().showComplete());
    EXPECT_EQ(stored("VIEW", "ShowComplete"), "T");
}

TEST_F(SettingsCommands, PreprocessSettingsReadsAndWritesTheCompilerKeysAndKeepsEveryOtherKey) {
    run(command::PreprocessSettings, [](QWidget& dialog) {
        EXPECT_TRUE(control<QCheckBox>(dialog, "612").isChecked()) << "on without the key";
        click(dialog, "1");
    });
    EXPECT_EQ(stored("PROCESS", "UseCompileCommands"), "T");

    ASSERT_TRUE(store("PROCESS", "UseCompileCommands", "F"));
    ASSERT_TRUE(store("PROCESS", "InstalledCompiler", "gcc -std=c17"));
    // The dialog has no control for this key; its OK must write its own keys without dropping
    // others in the same section or elsewhere.
    ASSERT_TRUE(store("PROCESS", "KeyOfALaterVersion", "kept"));
    ASSERT_TRUE(store("ELSEWHERE", "Key", "kept too"));
    run(command::PreprocessSettings, [](QWidget& dialog) {
        EXPECT_FALSE(control<QCheckBox>(dialog, "612").isChecked());
        EXPECT_EQ(control<QLineEdit>(dialog, "611").text(), "gcc -std=c17");
        click(dialog, "612");
        retype(dialog, "611", "");
        click(dialog, "1");
    });
    EXPECT_EQ(stored("PROCESS", "UseCompileCommands"), "T");
    EXPECT_EQ(stored("PROCESS", "InstalledCompiler"), "");
    EXPECT_EQ(stored("PROCESS", "KeyOfALaterVersion"), "kept");
    EXPECT_EQ(stored("ELSEWHERE", "Key"), "kept too");
}

TEST_F(SettingsCommands, TheDocumentLayersConvertAsksWithTheDocumentsNewTabSizeThenConverts) {
    open("\tx\n");
    ASSERT_NE(file, nullptr);
    file->setNewTabSize(3);
    driver.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "convertdialog");
        EXPECT_EQ(control<QLabel>(dialog, "212").text(), "3");
        EXPECT_TRUE(control<QRadioButton>(dialog, "210").isChecked());
        click(dialog, "2");
    });
    file->convertWithDialog(nullptr);
    EXPECT_EQ(line(1), "\tx") << "Cancel converts nothing";
    driver.then([](QWidget& dialog) { click(dialog, "1"); });
    file->convertWithDialog(nullptr);
    // The tab stands at the start of the line, so it widens to one full tab size; the blanks
    // counted are the document's tab size, not the new one set to 3 above.
    EXPECT_EQ(line(1), std::string(file->tabSize(), ' ') + "x");
}

TEST_F(SettingsCommands, TheDocumentLayersPreprocessConfirmsTheOptionsWritesThemAndRuns) {
    open("#if 0\nx\n#endif\ny\n");
    ASSERT_NE(file, nullptr);
    driver.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "preprocessdialog");
        click(dialog, "623");
        click(dialog, "1");
    });
    EXPECT_TRUE(file->preprocessWithDialog(nullptr));
    EXPECT_EQ(stored("PROCESS", "ProcessSystemIncludedFiles"), "T");
    EXPECT_TRUE(file->document().isLineHidden(2));
    EXPECT_FALSE(file->document().isLineHidden(4));
}

TEST_F(SettingsCommands, HelpWithoutTheGuideSaysWhichFileIsMissing) {
    for (int number : {command::Contents, command::Overview, command::RegularExpressionHelp})
        run(number, nullptr);
    // Three commands each show the same box, so the expected list holds the text three times.
    const std::string expected = "ERROR: Cannot open file [" + dir.file("home") + "/help/index.html].";
    EXPECT_EQ(takeTexts(), std::vector<std::string>(3, expected));
}

} // namespace
} // namespace znl::testing
