// The Preprocess Settings dialog: the values in and out, the preinclude file and its picker, the
// compiler system, and the keys written afterwards.
#include "viewer/settings/preprocess_settings_dialog.h"

#include "platform/gui/file_dialogs.h"
#include "tests/support/gui/file_dialog_actions.h"
#include "tests/viewer_settings/settings_dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace znl::testing {
namespace {

// Runs the dialog on a fixed set of values and checks three stages: what the controls show, what
// OK or Cancel leaves in the settings, and what writeTo then puts into the profile. Dialogs opened
// from within the dialog are handled by a second action, queued from inside the first one just
// before the click that opens them. Cancel leaves the caller's settings as they were, but a
// compiler system confirmed in its own dialog stays written. A text too long for its setting keeps
// the dialog open.
class PreprocessSettingsDialog : public SettingsDialogTest {
protected:
    // Nine values fill the aggregate in member order. useCompileCommands is left to its default,
    // which is why box 612 is expected to be checked although nothing here sets it. The path of
    // pre.h is only named, and no test here writes that file.
    PreprocessSettings given() const {
        return {true, false, true, dir.file("pre.h"), true, "/usr/include;inc", "A;B=2", "C", "cc"};
    }
};

TEST_F(PreprocessSettingsDialog, ShowsTheValuesAndOKHandsBackEveryChangedControl) {
    const std::string picked = dir.write("chosen.hpp", "");
    driver.then([&](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "preprocesssetdialog");
        EXPECT_EQ(dialog.windowTitle(), "Preprocess Settings");
        const std::pair<const char*, bool> checks[] = {
            {"600", true}, {"601", false}, {"602", true}, {"603", true}, {"612", true}};
        for (const auto& [number, checked] : checks)
            EXPECT_EQ(control<QCheckBox>(dialog, number).isChecked(), checked) << number;
        EXPECT_EQ(control<QCheckBox>(dialog, "600").text(), "Show &Complete File");
        EXPECT_EQ(control<QCheckBox>(dialog, "603").text(), "&Preinclude File:");
        EXPECT_EQ(control<QLabel>(dialog, "605").text().toStdString(), dir.file("pre.h"));
        EXPECT_EQ(control<QLabel>(dialog, "610").text(), "<no compiler system>");
        EXPECT_EQ(control<QLineEdit>(dialog, "606").text(), "/usr/include;inc");
        EXPECT_EQ(control<QLineEdit>(dialog, "607").text(), "A;B=2");
        EXPECT_EQ(control<QLineEdit>(dialog, "608").text(), "C");
        EXPECT_EQ(control<QLineEdit>(dialog, "611").text(), "cc");
        // QLineEdit counts UTF-16 units, not bytes, so these limits alone do not keep a text
        // within its size in bytes; the last test goes through that difference.
        EXPECT_EQ(control<QLineEdit>(dialog, "606").maxLength(), 4095);
        EXPECT_EQ(control<QLineEdit>(dialog, "607").maxLength(), 511);

        // Has to be queued before the click on 604, since that click returns only when the picker
        // has closed again.
        driver.then([&](QWidget& modal) {
            QFileDialog& picker = fileDialog(modal, kOpenDialogName);
            EXPECT_EQ(picker.nameFilters(), QStringList{"C/C++ Header Files (*.hpp *.h)"});
            EXPECT_EQ(picker.fileMode(), QFileDialog::AnyFile) << "the file need not exist";
            EXPECT_EQ(picker.selectedFiles().value(0).toStdString(), dir.file("pre.h")) << "starts at the file";
            picker.selectFile(QString::fromStdString(picked));
            // accept() is protected in QFileDialog but public in QDialog. The call through the
            // base is virtual and still runs the file dialog's own version.
            static_cast<QDialog&>(picker).accept();
        });
        click(dialog, "604");
        EXPECT_EQ(control<QLabel>(dialog, "605").text().toStdString(), picked);
        // Turns true, false, true into false, true, false, so each of the three flags must come
        // back inverted.
        for (const char* number : {"600", "601", "602"})
            click(dialog, number);
        retype(dialog, "606", "/opt/inc");
        retype(dialog, "607", "X=1");
        retype(dialog, "608", "Y;Z");
        retype(dialog, "611", "clang++ -std=c++20");
        // Unchecks the box that started checked by default.
        click(dialog, "612");
        click(dialog, "1");
    });
    PreprocessSettings settings = given();
    ASSERT_TRUE(runPreprocessSettings(nullptr, profile, settings));
    EXPECT_FALSE(settings.showComplete);
    EXPECT_TRUE(settings.processIncludedFiles);
    EXPECT_FALSE(settings.processSystemIncludedFiles);
    EXPECT_EQ(settings.preincludeFile, picked);
    EXPECT_TRUE(settings.doPreincludeFile);
    EXPECT_EQ(settings.includeDirectories, "/opt/inc");
    EXPECT_EQ(settings.userDefines, "X=1");
    EXPECT_EQ(settings.userUndefines, "Y;Z");
    EXPECT_EQ(settings.installedCompiler, "clang++ -std=c++20");
    EXPECT_FALSE(settings.useCompileCommands);

    ASSERT_TRUE(settings.writeTo(profile, nullptr));
    // Nine keys, one for each setting except showComplete, which is checked separately below.
    const std::pair<const char*, std::string> keys[] = {
        {"ProcessIncludedFiles", "T"}, {"ProcessSystemIncludedFiles", "F"}, {"PreincludeFile", picked},
        {"DoPreincludeFile", "T"},     {"IncludeDirectories", "/opt/inc"},  {"UserDefines", "X=1"},
        {"UserUndefines", "Y;Z"},     {"InstalledCompiler", "clang++ -std=c++20"}, {"UseCompileCommands", "F"}};
    for (const auto& [key, value] : keys)
        EXPECT_EQ(stored("PROCESS", key), value) << key;
    EXPECT_EQ(stored("VIEW", "ShowComplete"), "<missing>") << "a view option, set through the views";
    // Reading the profile back shows that the written form is also the one fromProfile
    // understands, here for the picked path and for a list with a semicolon.
    const PreprocessSettings read = PreprocessSettings::fromProfile(profile, false);
    EXPECT_EQ(read.preincludeFile, picked);
    EXPECT_EQ(read.userUndefines, "Y;Z");
}

TEST_F(PreprocessSettingsDialog, UncheckingThePreincludeFileGraysItButKeepsIt) {
    driver.then([](QWidget& dialog) {
        QLabel& file = control<QLabel>(dialog, "605");
        EXPECT_TRUE(file.isEnabled());
        click(dialog, "603");
        EXPECT_FALSE(file.isEnabled());
        click(dialog, "603");
        EXPECT_TRUE(file.isEnabled());
        // The third click leaves the box unchecked when OK is pressed: on, off, on, off.
        click(dialog, "603");
        click(dialog, "1");
    });
    PreprocessSettings settings = given();
    ASSERT_TRUE(runPreprocessSettings(nullptr, profile, settings));
    EXPECT_FALSE(settings.doPreincludeFile);
    // The path outlives the cleared flag, both in the settings and in the key, so checking the box
    // again later needs no new choice of file.
    EXPECT_EQ(settings.preincludeFile, dir.file("pre.h"));
    ASSERT_TRUE(settings.writeTo(profile, nullptr));
    EXPECT_EQ(stored("PROCESS", "PreincludeFile"), dir.file("pre.h"));
}

TEST_F(PreprocessSettingsDialog, CompilerSettingsOpenTheCompilerSystemDialogAndShowTheNewSystem) {
    // The outer action captures this because it queues the inner one on the same driver while the
    // first dialog is still open.
    driver.then([this](QWidget& dialog) {
        driver.then([](QWidget& system) {
            EXPECT_EQ(system.objectName(), "SystemTypeDialog");
            QComboBox& systems = control<QComboBox>(system, "100");
            // findText matches the whole name by default and gives -1 when there is none, which
            // would leave the box without a selection; the name must therefore be spelled exactly
            // as in the list.
            systems.setCurrentIndex(systems.findText("Borland C++ 3.1"));
            click(system, "1");
        });
        click(dialog, "609");
        // The click above came back after the inner dialog had ended, so the label can be read
        // without waiting.
        EXPECT_EQ(control<QLabel>(dialog, "610").text(), "Borland C++ 3.1");
        // Cancelling the outer dialog makes the run return false, yet it does not take back the
        // compiler system chosen inside it.
        click(dialog, "2");
    });
    PreprocessSettings settings = given();
    EXPECT_FALSE(runPreprocessSettings(nullptr, profile, settings));
    EXPECT_EQ(stored("CompilerSystem", "SystemKind"), "Borland C++ 3.1") << "the library's own OK wrote it";
}

TEST_F(PreprocessSettingsDialog, CancelHandsNothingBackAndATextTooLongIsRefused) {
    driver.then([](QWidget& dialog) {
        click(dialog, "601");
        retype(dialog, "607", "X");
        click(dialog, "2");
    });
    PreprocessSettings settings = given();
    EXPECT_FALSE(runPreprocessSettings(nullptr, profile, settings));
    EXPECT_FALSE(settings.processIncludedFiles);
    EXPECT_EQ(settings.userDefines, "A;B=2");

    // 511 characters fit the edit, but as two bytes each not the 512-byte setting.
    const QString wide(511, QChar(0xE9));
    driver.then([&](QWidget& dialog) {
        QLineEdit& defines = control<QLineEdit>(dialog, "607");
        defines.setText(wide);
        // setText would cut a text longer than maxLength. Equality shows that all 511 characters
        // arrived, so the refusal must come from OK and not from the edit. In UTF-8 they take 1022
        // bytes.
        ASSERT_EQ(defines.text(), wide);
        click(dialog, "1");
        const std::vector<std::string> texts = takeTexts();
        ASSERT_EQ(texts.size(), 1u);
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins with this text; what follows the line break is left open.
        EXPECT_EQ(texts[0].rfind("ERROR: The text is too long (at most 511 characters):\n", 0), 0u) << texts[0];
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(defines.selectedText(), wide);
        // The refused OK left the dialog open, so it takes a Cancel to let the run call return.
        click(dialog, "2");
    });
    EXPECT_FALSE(runPreprocessSettings(nullptr, profile, settings));
    EXPECT_EQ(settings.userDefines, "A;B=2");
}

} // namespace
} // namespace znl::testing
