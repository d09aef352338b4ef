// The four dialogs offscreen, opened through the exported face: captions, controls by number,
// enabling, the file pickers, and what OK writes.
#include "platform/core/atomic_file.h"
#include "platform/gui/file_dialogs.h"
#include "predefines/predefines.h"
#include "tests/support/gui/dialog_controls.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/predefines/predefines_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace znl::testing {
namespace {

/// The group titles of a dialog, in creation order.
QStringList groupTitles(QWidget& dialog) {
    QStringList titles;
    // findChildren searches the whole tree below the dialog, so a group nested inside another one
    // would be listed too, and a comparison with a one-element list also proves that there is no
    // second group.
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
        titles.push_back(group->title());
    return titles;
}

// Checks what the dialogs under test have in common: object name, caption, font and the two
// closing buttons. The buttons are found by number, 1 for OK and 2 for Cancel, and the tests click
// them by the same numbers.
void expectDialog(QWidget& modal, const char* objectName, const char* caption) {
    EXPECT_EQ(modal.objectName(), objectName);
    EXPECT_EQ(modal.windowTitle(), caption);
    EXPECT_EQ(modal.font().family(), "MS Sans Serif");
    EXPECT_EQ(modal.font().pointSize(), 8);
    EXPECT_EQ(control<QPushButton>(modal, "1").text(), "OK");
    EXPECT_EQ(control<QPushButton>(modal, "2").text(), "Cancel");
}

// Chooses by text, so that the callers do not depend on the order of the list. The ASSERT ends
// only this function: if the name is missing, the caller goes on with the old selection.
void selectSystem(QWidget& dialog, const char* name) {
    QComboBox& systems = control<QComboBox>(dialog, "100");
    // findText gives -1 when no item matches, which is the value the check below catches.
    const int index = systems.findText(QString::fromLatin1(name));
    ASSERT_GE(index, 0) << name;
    systems.setCurrentIndex(index);
}

// Opening a dialog here blocks until it is closed, so its action has to be queued in the driver
// first, and whatever follows the opening call sees the state after closing.
class CompilerDialogs : public PredefinesTest {
protected:
    /// Opens the Compiler System dialog; `driver` must hold the actions for it and what it opens.
    void openCompilerSystem() { ZNLSETSYSTEMDATA(kProfile, nullptr); }

    /// Opens the settings dialog of `system` from the Compiler System dialog, runs `settings` on
    /// it, and cancels the Compiler System dialog afterwards.
    void openSettings(const char* system, ModalDriver::Action settings) {
        // The first action belongs to the Compiler System dialog and the second to the settings
        // dialog. The click on 101 returns only when the settings dialog has closed, so the second
        // action runs inside the first, and the click on 2 comes last.
        driver.then([system](QWidget& dialog) {
                  selectSystem(dialog, system);
                  click(dialog, "101");
                  // Cancelling here keeps SystemKind as it was, so a test that uses this helper
                  // sees only what the settings dialog wrote.
                  click(dialog, "2");
              })
            .then(std::move(settings));
        openCompilerSystem();
    }

    // Hands one queued action to each modal dialog, in the order in which they open. An action may
    // queue another one while it runs, which is how a test reaches a file picker opened from a
    // settings dialog.
    ModalDriver driver;
};

TEST_F(CompilerDialogs, TheCompilerSystemDialogListsTheSystemsSortedAndSelectsTheChosenOne) {
    setKey("SystemKind", "Borland C++ 3.0");
    // Read after setKey, so that the comparison at the end covers only what the dialog did, and
    // covers the whole file rather than one key.
    const std::string before = TempDir::read(profileFile());
    driver.then([](QWidget& dialog) {
        expectDialog(dialog, "SystemTypeDialog", "Compiler System");
        EXPECT_EQ(groupTitles(dialog), QStringList{"Compiler System:"});
        EXPECT_EQ(control<QPushButton>(dialog, "101").text(), "&Settings...");
        QComboBox& systems = control<QComboBox>(dialog, "100");
        EXPECT_FALSE(systems.isEditable()) << "a drop-down list";
        // Each row pairs the shown text with the number kept as item data, which differs from the
        // row index: "MS Visual C++ 1.5" stands in row 4 and carries 200. The two names in angle
        // brackets come first because '<' sorts before the letters.
        const std::pair<const char*, int> expected[] = {{"<no compiler system>", 0},
                                                        {"<user defined>", 10},
                                                        {"Borland C++ 3.0", 100},
                                                        {"Borland C++ 3.1", 101},
                                                        {"MS Visual C++ 1.5", 200}};
        ASSERT_EQ(systems.count(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(systems.itemText(i), expected[i].first);
            EXPECT_EQ(systems.itemData(i).toInt(), expected[i].second);
        }
        EXPECT_EQ(systems.currentText(), "Borland C++ 3.0");
        // Moves the selection away from the stored system. Without this, a Cancel that wrote the
        // selection would write the old value again and go unnoticed.
        selectSystem(dialog, "MS Visual C++ 1.5");
        click(dialog, "2");
    });
    openCompilerSystem();
    EXPECT_EQ(TempDir::read(profileFile()), before) << "Cancel writes nothing";
}

TEST_F(CompilerDialogs, SettingsIsEnabledExactlyForASystemWithSettingsAndOKWritesTheSystem) {
    driver.then([](QWidget& dialog) {
        EXPECT_EQ(control<QComboBox>(dialog, "100").currentText(), "<no compiler system>");
        // The order matters twice. The button starts disabled, and the rows turn it on, off and on
        // again, so both changes are seen. The last row is also the selection that OK writes
        // below.
        const std::pair<const char*, bool> cases[] = {{"<user defined>", true},
                                                      {"<no compiler system>", false},
                                                      {"Borland C++ 3.0", true},
                                                      {"Borland C++ 3.1", true},
                                                      {"MS Visual C++ 1.5", true}};
        EXPECT_FALSE(control<QPushButton>(dialog, "101").isEnabled());
        for (const auto& [system, enabled] : cases) {
            selectSystem(dialog, system);
            EXPECT_EQ(control<QPushButton>(dialog, "101").isEnabled(), enabled) << system;
        }
        click(dialog, "1");
    });
    openCompilerSystem();
    EXPECT_EQ(key("SystemKind"), "MS Visual C++ 1.5");
}

TEST_F(CompilerDialogs, SettingsOpensTheSelectedSystemsDialog) {
    // Both Borland systems lead to the same dialog, so four systems give three different dialogs.
    const struct {
        const char* system;
        const char* objectName;
        const char* caption;
        QStringList groups;
    } cases[] = {
        {"<user defined>", "UserDefinedSettingsDialog", "User Defined Settings", {"Defines:"}},
        {"Borland C++ 3.0", "BCSettingsDialog", "BC Settings", {"TC Configuration File:"}},
        {"Borland C++ 3.1", "BCSettingsDialog", "BC Settings", {"TC Configuration File:"}},
        {"MS Visual C++ 1.5", "MSVCSettingsDialog", "MSVC Settings", {"MSVC Make File:"}},
    };
    for (const auto& c : cases) {
        // Capturing the row by reference is fine because openSettings returns only after both
        // dialogs have closed, while the row still exists.
        openSettings(c.system, [&c](QWidget& settings) {
            expectDialog(settings, c.objectName, c.caption);
            EXPECT_EQ(groupTitles(settings), c.groups);
            EXPECT_NE(qobject_cast<QWidget*>(settings.parent()), nullptr) << "the Compiler System dialog owns it";
            click(settings, "2");
        });
    }
    // Every pass cancelled both dialogs, so selecting a system and looking at its settings must
    // not have created the key.
    EXPECT_EQ(key("SystemKind"), std::nullopt);
}

TEST_F(CompilerDialogs, BCSettingsChoosesTheConfigurationFileAndOKWritesItAsItStands) {
    // Both files must exist, because the picker accepts only existing files. Their mixed-case
    // names make a change of case visible in the later comparisons.
    const std::string first = temp.write("Proj/TURBOC.CFG", "-ml\n");
    const std::string second = temp.write("Proj/Other.CFG", "-mc\n");
    setKey("TCConfigurationFile", first.c_str());
    openSettings("Borland C++ 3.1", [&](QWidget& settings) {
        EXPECT_EQ(control<QLabel>(settings, "100").text().toStdString(), first);
        EXPECT_EQ(control<QPushButton>(settings, "101").text(), "&Set...");
        // Queued from inside the settings action, because the click on 101 below opens the picker
        // and does not return until this action has closed it.
        driver.then([&](QWidget& modal) {
            auto* picker = qobject_cast<QFileDialog*>(&modal);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->objectName(), kOpenDialogName);
            EXPECT_EQ(picker->windowTitle(), "Choose TC Config. File");
            EXPECT_EQ(picker->nameFilters(), QStringList{"TC Config. Files (*.cfg) (*.cfg)"});
            EXPECT_EQ(picker->fileMode(), QFileDialog::ExistingFile);
            // value(0) gives an empty string when nothing is selected, so that case shows up as a
            // failed comparison and not as an access out of range.
            EXPECT_EQ(picker->selectedFiles().value(0).toStdString(), first) << "starts at the current path";
            picker->selectFile(QString::fromStdString(second));
            // QFileDialog declares accept as protected, while QDialog has it public. The call
            // through the base class is virtual and still runs the picker's own version.
            static_cast<QDialog*>(picker)->accept(); // as its Open button does
        });
        click(settings, "101");
        EXPECT_EQ(control<QLabel>(settings, "100").text().toStdString(), second) << "the case is kept";
        EXPECT_EQ(key("TCConfigurationFile"), first) << "nothing is written before OK";
        click(settings, "1");
    });
    // The settings dialog writes its key on its own OK, even though the dialog that opened it is
    // cancelled afterwards.
    EXPECT_EQ(key("TCConfigurationFile"), second);
    EXPECT_EQ(key("SystemKind"), std::nullopt) << "the Compiler System dialog was cancelled";
}

TEST_F(CompilerDialogs, MSVCSettingsShowsTheDebugOrReleaseChoiceAndOKWritesBoth) {
    const std::string makeFile = temp.write("Proj/HELLO.MAK", "CFLAGS_D_WEXE = /J\n");
    setKey("MSVCMakeFile", makeFile.c_str());
    // Only "T" or an absent key checks the Debug button. Any other text, such as "x", counts as
    // release.
    const struct {
        const char* stored;
        const char* checked;
    } cases[] = {{nullptr, "102"}, {"T", "102"}, {"F", "103"}, {"x", "103"}};
    for (const auto& c : cases) {
        setKey("MSVCDebugVersion", c.stored);
        openSettings("MS Visual C++ 1.5", [&c](QWidget& settings) {
            EXPECT_EQ(control<QRadioButton>(settings, "102").text(), "&Debug Version");
            EXPECT_EQ(control<QRadioButton>(settings, "103").text(), "&Release Version");
            EXPECT_TRUE(control<QRadioButton>(settings, c.checked).isChecked()) << (c.stored ? c.stored : "absent");
            click(settings, "2");
        });
        // Cancel leaves the stored text alone, even an "x" that the dialog showed as release.
        EXPECT_EQ(key("MSVCDebugVersion"), c.stored ? std::optional<std::string>(c.stored) : std::nullopt);
    }

    // The loop ended with "x" stored and the release button checked. The "F" expected at the end
    // therefore shows that OK writes the value that belongs to the button, not the text found in
    // the profile.
    openSettings("MS Visual C++ 1.5", [&](QWidget& settings) {
        EXPECT_EQ(control<QLabel>(settings, "100").text().toStdString(), makeFile);
        driver.then([](QWidget& modal) {
            EXPECT_EQ(modal.windowTitle(), "Choose MSVC Make File");
            EXPECT_EQ(qobject_cast<QFileDialog*>(&modal)->nameFilters(), QStringList{"Make Files (*.mak) (*.mak)"});
            qobject_cast<QFileDialog*>(&modal)->reject();
        });
        click(settings, "101");
        EXPECT_EQ(control<QLabel>(settings, "100").text().toStdString(), makeFile) << "a cancelled choice keeps the path";
        click(settings, "103");
        click(settings, "1");
    });
    EXPECT_EQ(key("MSVCMakeFile"), makeFile);
    EXPECT_EQ(key("MSVCDebugVersion"), "F");
}

TEST_F(CompilerDialogs, UserDefinedSettingsEditsTheDefineString) {
    setKey("UserDefines", "OLD=1");
    openSettings("<user defined>", [](QWidget& settings) {
        QLineEdit& edit = control<QLineEdit>(settings, "100");
        EXPECT_EQ(edit.text(), "OLD=1");
        EXPECT_EQ(edit.maxLength(), 2047);
        // With everything selected, the typed keys replace the old text; otherwise they would be
        // added to "OLD=1".
        edit.selectAll();
        QTest::keyClicks(&edit, "DEBUG; LEVEL = 2");
        click(settings, "2");
    });
    EXPECT_EQ(key("UserDefines"), "OLD=1") << "Cancel writes nothing";

    // The same edit again, now closed with OK. The spaces around the ';' and '=' signs must reach
    // the profile unchanged.
    openSettings("<user defined>", [](QWidget& settings) {
        QLineEdit& edit = control<QLineEdit>(settings, "100");
        edit.selectAll();
        QTest::keyClicks(&edit, "DEBUG; LEVEL = 2");
        click(settings, "1");
    });
    EXPECT_EQ(key("UserDefines"), "DEBUG; LEVEL = 2");
}

TEST_F(CompilerDialogs, OKKeepsAStoredTextThatTheEditCannotShow) {
    // Writing back what the edit holds would damage both texts: 3000 characters exceed its limit
    // of 2047, and a lone 0xE9 byte does not survive decoding as UTF-8. OK without any typing must
    // therefore leave the stored bytes alone.
    const std::string longer(3000, 'A');
    const std::string latin1 = "NAME=\xE9t\xE9"; // Windows-1252 bytes, no UTF-8 text
    for (const std::string& stored : {longer, latin1}) {
        setKey("UserDefines", stored.c_str());
        openSettings("<user defined>", [](QWidget& settings) { click(settings, "1"); });
        EXPECT_EQ(key("UserDefines"), stored);
    }
}

TEST_F(CompilerDialogs, ASecondCompilerSystemDialogOnlyBeeps) {
    driver.then([this](QWidget& dialog) {
        // Called while the first dialog is still open. It has to return at once with a beep; the
        // driver holds no action for a second dialog here.
        ZNLSETSYSTEMDATA(kProfile, nullptr);
        EXPECT_EQ(ui.beeps, 1);
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        click(dialog, "2");
    });
    openCompilerSystem();
    driver.then([](QWidget& dialog) { click(dialog, "2"); });
    openCompilerSystem();
    EXPECT_EQ(ui.beeps, 1) << "a closed dialog opens again";
}

TEST_F(CompilerDialogs, AProfileThatCannotBeWrittenKeepsTheDialogOpen) {
    setKey("SystemKind", "Borland C++ 3.1");
    driver.then([this](QWidget& dialog) {
        selectSystem(dialog, "<user defined>");
        // Armed only now, after setKey has done its own write, so that the failure hits the write
        // made by OK. It affects one rename, and the second click on OK below succeeds and closes
        // the dialog.
        AtomicFileWriter::failNextRename();
        click(dialog, "1");
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Cannot write to file [" + profileFile() + "]."});
        EXPECT_TRUE(dialog.isVisible());
        click(dialog, "1");
    });
    openCompilerSystem();
    EXPECT_EQ(key("SystemKind"), "<user defined>");
}

TEST_F(CompilerDialogs, OKChangesOnlyItsOwnKeysOfTheProfile) {
    // The lower-case section name, the spaces around one '=', the comment line and the CRLF line
    // ends are all there to be preserved. The file is written directly because setKey would not
    // give control over this layout.
    const std::string before = "[GENERAL]\r\nSignature=Zanola\r\n; kept as it is\r\n[compilersystem]\r\n"
                               "UserDefines = A;B\r\nSystemKind=<user defined>\r\n[PRINT]\r\nOrientation=1\r\n";
    temp.write("config/zanola/zanola.ini", before);
    driver.then([](QWidget& dialog) {
        selectSystem(dialog, "Borland C++ 3.1");
        click(dialog, "1");
    });
    openCompilerSystem();
    std::string expected = before;
    // "<user defined>" is 14 characters long and occurs once in the text, so everything outside
    // that value must come back byte for byte.
    expected.replace(expected.find("<user defined>"), 14, "Borland C++ 3.1");
    EXPECT_EQ(TempDir::read(profileFile()), expected);
}

} // namespace
} // namespace znl::testing
