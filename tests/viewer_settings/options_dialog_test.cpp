// The Options dialog: the sorted list, the value controls of each kind, what OK writes, and the
// numbers it refuses.
#include "viewer/settings/options_dialog.h"

#include "platform/core/atomic_file.h"
#include "tests/viewer_settings/settings_dialog_fixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace znl::testing {
namespace {

// The order the list must show, whatever section an option is stored in: NestingsPerInch belongs
// to VIEW and stands among those of GENERAL. PreprocessOnOpen is absent because it has a check box
// of its own.
const QStringList kSortedNames = {"AllowEdit",
                                  "AutoFillBrowseListBox",
                                  "DeleteSymbolListAfterProcess",
                                  "DeleteSymbolListBeforeProcess",
                                  "NestingsPerInch",
                                  "NotFoundBox",
                                  "OpenWithNewWindow",
                                  "ProcessBackgroundInitially",
                                  "SymbolHashTableSize"};

// Picks an option as a user would. The change of the current item makes the dialog store the value
// on display and show the controls of the new option. A failed ASSERT leaves just this function,
// and the calling test goes on with the option it had.
void selectOption(QWidget& dialog, const char* name) {
    QListWidget& list = control<QListWidget>(dialog, "1100");
    const auto found = list.findItems(QString::fromLatin1(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    list.setCurrentItem(found.front());
}

// Adds nothing to the fixture and gives these tests their suite name.
class OptionsDialog : public SettingsDialogTest {};

TEST_F(OptionsDialog, ListsTheOptionsSortedWithTheFirstShownAndEachKindWithItsControls) {
    store("VIEW", "NestingsPerInch", "12");
    // Read after the store() above, so that the comparison at the end covers what the dialog does
    // and not the preparation.
    const std::string before = fileBytes();
    // The steps are handed over before the dialog exists. runOptions() returns once the dialog is
    // closed, so whatever is to happen inside it must be waiting by then, and the steps must end
    // by closing it.
    driver.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "optionsdialog");
        EXPECT_EQ(dialog.windowTitle(), "Options");
        EXPECT_EQ(control<QPushButton>(dialog, "1").text(), "OK");
        EXPECT_EQ(control<QPushButton>(dialog, "2").text(), "Cancel");
        QListWidget& list = control<QListWidget>(dialog, "1100");
        QStringList names;
        for (int row = 0; row < list.count(); ++row)
            names.push_back(list.item(row)->text());
        EXPECT_EQ(names, kSortedNames);
        EXPECT_EQ(list.currentRow(), 0);
        QRadioButton& yes = control<QRadioButton>(dialog, "1102");
        QRadioButton& no = control<QRadioButton>(dialog, "1103");
        QLineEdit& value = control<QLineEdit>(dialog, "1104");
        QPlainTextEdit& description = control<QPlainTextEdit>(dialog, "1101");
        EXPECT_EQ(yes.text(), "&YES");
        EXPECT_EQ(no.text(), "&NO");
        EXPECT_TRUE(description.isReadOnly());
        EXPECT_TRUE(yes.isVisible() && no.isVisible() && !value.isVisible());
        EXPECT_TRUE(yes.isChecked()) << "AllowEdit is T by default";
        EXPECT_TRUE(description.toPlainText().startsWith("Allow line editing."));

        selectOption(dialog, "NestingsPerInch");
        // The three value controls share one place: a yes/no option shows the two radio buttons, a
        // number shows the edit.
        EXPECT_TRUE(!yes.isVisible() && !no.isVisible() && value.isVisible());
        EXPECT_EQ(value.text(), "12");
        EXPECT_TRUE(description.toPlainText().startsWith("Number of nesting outlines per inch."));

        QTest::mouseClick(&no, Qt::LeftButton); // hidden: no effect on AllowEdit
        selectOption(dialog, "AllowEdit");
        // Now the button is visible and the choice does change, so that Cancel has something to
        // throw away.
        QTest::mouseClick(&no, Qt::LeftButton);
        click(dialog, "2");
    });
    EXPECT_FALSE(runOptions(nullptr, profile));
    EXPECT_EQ(fileBytes(), before) << "Cancel writes nothing";
}

TEST_F(OptionsDialog, OKWritesEveryOptionWithTheValuesChangedOnTheWay) {
    driver.then([](QWidget& dialog) {
        const char* const flipped[] = {"AllowEdit", "AutoFillBrowseListBox", "DeleteSymbolListAfterProcess",
                                       "DeleteSymbolListBeforeProcess", "NotFoundBox", "OpenWithNewWindow",
                                       "ProcessBackgroundInitially"};
        // Each option is turned to the opposite of what is shown, so the steps need not know the
        // defaults. "1102" is yes and "1103" is no. One left out by the dialog on OK would keep
        // its default and fail below.
        for (const char* name : flipped) {
            selectOption(dialog, name);
            QRadioButton& yes = control<QRadioButton>(dialog, "1102");
            click(dialog, yes.isChecked() ? "1103" : "1102");
        }
        selectOption(dialog, "SymbolHashTableSize");
        // 3840 is the upper end of the range and must still be accepted.
        retype(dialog, "1104", "3840");
        selectOption(dialog, "NestingsPerInch");
        retype(dialog, "1104", "5"); // still on display at OK
        auto& onOpen = control<QCheckBox>(dialog, "1105");
        EXPECT_EQ(onOpen.text(), "&Preprocess files when they open");
        EXPECT_TRUE(onOpen.isChecked()) << "on unless the profile says otherwise";
        click(dialog, "1105");
        click(dialog, "1");
    });
    // True stands for OK with everything written, and false for Cancel.
    EXPECT_TRUE(runOptions(nullptr, profile));
    const std::pair<const char*, const char*> expected[] = {
        {"AllowEdit", "F"},         {"AutoFillBrowseListBox", "F"},      {"DeleteSymbolListAfterProcess", "T"},
        {"DeleteSymbolListBeforeProcess", "T"}, {"NotFoundBox", "T"}, {"OpenWithNewWindow", "T"},
        {"ProcessBackgroundInitially", "F"}, {"PreprocessOnOpen", "F"},
        {"SymbolHashTableSize", "3840"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored("GENERAL", key), value) << key;
    // This value was still in the edit when OK was clicked, without another selection to store it
    // first. OK must therefore take over the option on display before it writes.
    EXPECT_EQ(stored("VIEW", "NestingsPerInch"), "5");
}

TEST_F(OptionsDialog, ANumberEditTakesNoLettersAndAnEmptyOneKeepsTheOldValue) {
    driver.then([](QWidget& dialog) {
        selectOption(dialog, "SymbolHashTableSize");
        QLineEdit& value = control<QLineEdit>(dialog, "1104");
        EXPECT_EQ(value.text(), "107");
        retype(dialog, "1104", "x1y2");
        EXPECT_EQ(value.text(), "12") << "letters are not taken";
        // A sign may be typed, because a negative number starts with one. The value is judged when
        // the option is left, so the "12" typed before was never taken over and the old value is
        // still 107.
        retype(dialog, "1104", "-");
        selectOption(dialog, "AllowEdit");
        selectOption(dialog, "SymbolHashTableSize");
        EXPECT_EQ(value.text(), "107") << "a lone sign is no number: the old value stays";
        click(dialog, "1");
    });
    EXPECT_TRUE(runOptions(nullptr, profile));
    EXPECT_EQ(stored("GENERAL", "SymbolHashTableSize"), "107");
    // Nobody touched this option, and its default of 8 is written all the same, as OK writes every
    // option.
    EXPECT_EQ(stored("VIEW", "NestingsPerInch"), "8");
}

// NestingsPerInch divides a length in every view, and a symbol table has 2 to 3840 buckets.
TEST_F(OptionsDialog, ANumberOutsideItsRangeIsRefusedWithAMessageAndShownForCorrection) {
    // The values lie just outside the limits, below zero or far above. The edit lets them be
    // typed, since a number on its way to a valid one may be out of range for a moment: "38"
    // starts with "3", and "12" with "1", which is too small here.
    const struct {
        const char* option;
        const char* typed;
        const char* message;
    } cases[] = {
        {"SymbolHashTableSize", "1", "ERROR: SymbolHashTableSize must be between 2 and 3840."},
        {"SymbolHashTableSize", "3841", "ERROR: SymbolHashTableSize must be between 2 and 3840."},
        {"SymbolHashTableSize", "-107", "ERROR: SymbolHashTableSize must be between 2 and 3840."},
        {"NestingsPerInch", "0", "ERROR: NestingsPerInch must be between 1 and 32767."},
        {"NestingsPerInch", "-8", "ERROR: NestingsPerInch must be between 1 and 32767."},
        {"NestingsPerInch", "99999", "ERROR: NestingsPerInch must be between 1 and 32767."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.typed);
        const std::string before = fileBytes();
        driver.then([&](QWidget& dialog) {
            selectOption(dialog, c.option);
            retype(dialog, "1104", QString::fromLatin1(c.typed));
            // With another option on display, OK has to check all the values and not just the one
            // in the edit, and then find its way back to the one it refuses.
            selectOption(dialog, "AllowEdit"); // the value is kept off display
            click(dialog, "1102");
            click(dialog, "1");
            EXPECT_EQ(takeTexts(), std::vector<std::string>{c.message});
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
            // The refused option is selected again, so the message and the value on display belong
            // together.
            EXPECT_EQ(control<QListWidget>(dialog, "1100").currentItem()->text(), c.option);
            QLineEdit& value = control<QLineEdit>(dialog, "1104");
            EXPECT_EQ(value.text(), c.typed);
            EXPECT_EQ(value.selectedText(), c.typed) << "selected for correction";
            EXPECT_EQ(dialog.focusWidget(), &value);
            // The refused OK left the dialog open, so it takes a Cancel to end it and let
            // runOptions() return false.
            click(dialog, "2");
        });
        EXPECT_FALSE(runOptions(nullptr, profile));
        // One bad number holds back all the options, including the valid ones, so the profile is
        // never half updated.
        EXPECT_EQ(fileBytes(), before) << "nothing is written";
    }
}

TEST_F(OptionsDialog, AProfileThatCannotBeWrittenIsReportedAndTheChoicesWaitInTheDialog) {
    const std::string file = *Profile::defaultProfilePath();
    driver.then([&](QWidget& dialog) {
        selectOption(dialog, "NotFoundBox");
        click(dialog, "1102");
        selectOption(dialog, "SymbolHashTableSize");
        retype(dialog, "1104", "101");
        // Armed right before OK so that the failure meets the write of the profile. It fails once,
        // and the second OK below can succeed with no change in between.
        AtomicFileWriter::failNextRename();
        click(dialog, "1");
        EXPECT_EQ(takeTexts(), std::vector<std::string>{"ERROR: Cannot write to file [" + file + "]."});
        ASSERT_TRUE(dialog.isVisible()) << "the user may try again or cancel";
        // A failed write must not reset the choices, or the second OK would store the old values
        // and still report success.
        EXPECT_EQ(control<QLineEdit>(dialog, "1104").text(), "101");
        click(dialog, "1");
        EXPECT_TRUE(takeTexts().empty());
    });
    EXPECT_TRUE(runOptions(nullptr, profile));
    EXPECT_EQ(stored("GENERAL", "NotFoundBox"), "T");
    EXPECT_EQ(stored("GENERAL", "SymbolHashTableSize"), "101");
}

} // namespace
} // namespace znl::testing
