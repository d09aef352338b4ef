// The Tabs Settings dialog: the values in and out, and the question that refuses a size.
#include "viewer/settings/tabs_settings_dialog.h"

#include "tests/viewer_settings/settings_dialog_fixture.h"

#include <QCheckBox>
#include <QPushButton>

namespace znl::testing {
namespace {

// Types sizes into the dialog and checks what OK, Cancel and a refused size leave in the caller's
// settings. A number from 1 to 20 is handed back, and writeTo then stores it. Other input brings
// up a question: Yes keeps the dialog open with the field selected, No ends it like Cancel.
// Settings are written back only when the run returns true.
class TabsSettingsDialog : public SettingsDialogTest {};

TEST_F(TabsSettingsDialog, ShowsTheValuesAndOKHandsBackWhatWasChanged) {
    driver.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "tabssetdialog");
        EXPECT_EQ(dialog.windowTitle(), "Tabs Settings");
        EXPECT_EQ(control<QCheckBox>(dialog, "302").text(), "&Show Tabs");
        EXPECT_TRUE(control<QCheckBox>(dialog, "302").isChecked());
        EXPECT_EQ(control<QLineEdit>(dialog, "300").text(), "4");
        EXPECT_EQ(control<QLineEdit>(dialog, "301").text(), "8");
        click(dialog, "302");
        // 20 and 1 are the two ends of the accepted range, so an off-by-one in either bound would
        // bring up the question instead.
        retype(dialog, "300", "20");
        retype(dialog, "301", "1");
        click(dialog, "1");
    });
    TabsSettings settings{4, 8, true};
    ASSERT_TRUE(runTabsSettings(nullptr, settings));
    EXPECT_EQ(settings.tabSize, 20);
    EXPECT_EQ(settings.newTabSize, 1);
    EXPECT_FALSE(settings.showTabs);

    EXPECT_TRUE(settings.writeTo(profile, nullptr));
    EXPECT_EQ(stored("VIEW", "TabSize"), "20");
    EXPECT_EQ(stored("VIEW", "NewTabSize"), "1");
    EXPECT_EQ(stored("VIEW", "ShowTabs"), "F");
    EXPECT_EQ(TabsSettings::fromProfile(profile).tabSize, 20);
}

TEST_F(TabsSettingsDialog, CancelHandsNothingBack) {
    driver.then([](QWidget& dialog) {
        // Both a box and an edit are changed, so that each would show if Cancel handed it back.
        click(dialog, "302");
        retype(dialog, "300", "3");
        click(dialog, "2");
    });
    TabsSettings settings{4, 8, true};
    EXPECT_FALSE(runTabsSettings(nullptr, settings));
    EXPECT_EQ(settings.tabSize, 4);
    EXPECT_TRUE(settings.showTabs);
}

TEST_F(TabsSettingsDialog, ASizeThatIsNoNumberFrom1To20AsksToReenter) {
    // 0 and 21 lie just outside the range. "+5" is refused although its value would fit, so the
    // check looks at the typed form too, and "99999" covers a number far above the limit.
    const char* const refused[] = {"0", "21", "", "x", "-1", "+5", "99999"};
    // Two edits with seven texts each, and both answers for each text, make 28 runs of the dialog.
    for (const char* number : {"300", "301"}) {
        for (const char* typed : refused) {
            SCOPED_TRACE(std::string(number) + " \"" + typed + "\"");
            // Yes: the field is selected for correction; a valid value then goes through.
            ui.answerYes();
            driver.then([&](QWidget& dialog) {
                retype(dialog, number, QString::fromLatin1(typed));
                click(dialog, "1");
                // Reading the boxes here also empties the list, so the count of one after the No
                // answer covers that run alone.
                EXPECT_EQ(takeTexts(), std::vector<std::string>{"Question: Tab size must be between 1 and 20. Re-enter?"});
                EXPECT_TRUE(dialog.isVisible());
                QLineEdit& edit = control<QLineEdit>(dialog, number);
                // Holds for the empty text as well, where both sides are empty.
                EXPECT_EQ(edit.selectedText(), edit.text());
                EXPECT_EQ(dialog.focusWidget(), &edit);
                retype(dialog, number, "7");
                click(dialog, "1");
            });
            TabsSettings settings{4, 8, true};
            EXPECT_TRUE(runTabsSettings(nullptr, settings));
            // The edit under test decides which member must have received the 7.
            EXPECT_EQ(std::string(number) == "300" ? settings.tabSize : settings.newTabSize, 7);

            // No: the dialog ends as if cancelled.
            ui.answerNo();
            driver.then([&](QWidget& dialog) {
                retype(dialog, number, QString::fromLatin1(typed));
                // Flips the box as well, so that showTabs staying true shows that No hands back
                // nothing, not even the control that was valid.
                click(dialog, "302");
                click(dialog, "1");
            });
            // The run before left a 7 in one of the sizes, so the starting values are put back.
            settings = {4, 8, true};
            EXPECT_FALSE(runTabsSettings(nullptr, settings));
            EXPECT_EQ(takeTexts().size(), 1u);
            EXPECT_EQ(settings.tabSize, 4);
            EXPECT_EQ(settings.newTabSize, 8);
            EXPECT_TRUE(settings.showTabs);
        }
    }
}

} // namespace
} // namespace znl::testing
