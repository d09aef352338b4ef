// The Convert Tabs dialog: the choice, the enabling of the number and its spin arrows.
#include "viewer/settings/convert_tabs_dialog.h"

#include "tests/viewer_settings/settings_dialog_fixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

namespace znl::testing {
namespace {

// Runs the real Convert Tabs dialog and operates its controls by object name. The steps are handed
// to driver before runConvertTabs() is called, since the dialog is open only during that call. The
// ConvertTabs value passed in sets the initial state and, after OK, holds the result; Cancel
// leaves it as it was.
class ConvertTabsDialog : public SettingsDialogTest {};

QString number(QWidget& dialog) { return control<QLabel>(dialog, "212").text(); }

// Triggers the scroll bar action directly, without depending on where the style draws the arrows.
// Sub raises the number and Add lowers it.
void arrow(QWidget& dialog, QAbstractSlider::SliderAction action, int times) {
    for (int i = 0; i < times; ++i)
        control<QScrollBar>(dialog, "213").triggerAction(action);
}

TEST_F(ConvertTabsDialog, TheArrowsStepTheNumberWithin1And20AndOKHandsBackTheChoice) {
    driver.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "convertdialog");
        EXPECT_EQ(dialog.windowTitle(), "Convert Tabs");
        EXPECT_EQ(control<QRadioButton>(dialog, "210").text(), "&Spaces");
        EXPECT_EQ(control<QRadioButton>(dialog, "211").text(), "&New Tab Size:");
        EXPECT_TRUE(control<QRadioButton>(dialog, "210").isChecked());
        EXPECT_EQ(number(dialog), "19");
        EXPECT_FALSE(control<QLabel>(dialog, "212").isEnabled());
        EXPECT_EQ(control<QScrollBar>(dialog, "213").orientation(), Qt::Vertical);

        click(dialog, "211");
        EXPECT_TRUE(control<QLabel>(dialog, "212").isEnabled());
        // The up arrow is a step towards the top of the bar.
        QScrollBar& spin = control<QScrollBar>(dialog, "213");
        // Two pixels below the top edge lies the up arrow, so a real click is tested once as well:
        // 19 becomes 20.
        QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(spin.width() / 2, 2));
        EXPECT_EQ(number(dialog), "20");
        arrow(dialog, QAbstractSlider::SliderSingleStepSub, 3);
        EXPECT_EQ(number(dialog), "20") << "no further than 20";
        arrow(dialog, QAbstractSlider::SliderPageStepAdd, 2);
        EXPECT_EQ(number(dialog), "20") << "only the arrows count";
        // 19 steps lead from 20 to 1, and the other six must have no effect. The two steps back
        // then give 3 at once, which shows that the surplus was not stored up.
        arrow(dialog, QAbstractSlider::SliderSingleStepAdd, 25);
        EXPECT_EQ(number(dialog), "1") << "no further than 1";
        arrow(dialog, QAbstractSlider::SliderSingleStepSub, 2);
        EXPECT_EQ(number(dialog), "3");
        // Going to Spaces and back disables and enables the number but must not reset it: OK
        // returns 3.
        click(dialog, "210");
        EXPECT_FALSE(control<QLabel>(dialog, "212").isEnabled());
        click(dialog, "211");
        click(dialog, "1");
    });
    ConvertTabs choice{19, false};
    ASSERT_TRUE(runConvertTabs(nullptr, choice));
    EXPECT_EQ(choice.newTabSize, 3);
    EXPECT_TRUE(choice.toNewTabSize);
}

TEST_F(ConvertTabsDialog, TheFlagChecksNewTabSizeAndCancelHandsNothingBack) {
    driver.then([](QWidget& dialog) {
        EXPECT_TRUE(control<QRadioButton>(dialog, "211").isChecked());
        EXPECT_TRUE(control<QLabel>(dialog, "212").isEnabled());
        // Both values are changed before Cancel, the number to 7 and the choice to Spaces, so the
        // unchanged result below means something.
        arrow(dialog, QAbstractSlider::SliderSingleStepAdd, 1);
        click(dialog, "210");
        click(dialog, "2");
    });
    ConvertTabs choice{8, true};
    EXPECT_FALSE(runConvertTabs(nullptr, choice));
    EXPECT_EQ(choice.newTabSize, 8);
    EXPECT_TRUE(choice.toNewTabSize);
}

} // namespace
} // namespace znl::testing
