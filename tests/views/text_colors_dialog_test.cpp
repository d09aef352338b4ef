// The Text Colors dialog: the items and their slots, the swatches, the colour dialog, and what
// OK leaves in the edited style.
#include "viewer/views/text_colors_dialog.h"

#include "tests/settings/profile_fixture.h"
#include "tests/support/gui/dialog_controls.h"
#include "tests/support/gui/modal_driver.h"
#include "viewer/views/colour_swatch.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace znl::testing {
namespace {

using Color = ViewStyle::Color;

class TextColorsDialog : public ProfileTest {
protected:
    /// Runs the dialog with `action`; the edited style then holds what it chose.
    bool run(ModalDriver::Action action) {
        // The action has to be queued first, because the next call returns only when the dialog
        // has closed.
        driver.then(std::move(action));
        // True means the dialog was left with OK. The colours are loaded from the profile on the
        // way in, so a test stores its entries before calling this.
        return runTextColors(nullptr, edited, nullptr, profile);
    }

    // Holds the default colours until run fills it, which lets a test tell loaded values from
    // untouched ones.
    ViewStyle edited;
    ModalDriver driver;
};

// Finds a swatch by its number, which is its object name. A missing one is recorded as a failure
// and a stand-by swatch is returned, so the rest of the action still runs and can close the
// dialog.
ColourSwatch& swatch(QWidget& dialog, int number) {
    auto* found = dialog.findChild<ColourSwatch*>(QString::number(number));
    if (!found) {
        ADD_FAILURE() << "no swatch " << number;
        // Static because the caller receives a reference that must outlive this call.
        static ColourSwatch none("", 0, nullptr);
        return none;
    }
    return *found;
}

/// The number of the selected swatch, 800 for the custom one; -1 for none, 0 for several.
int selectedSwatch(QWidget& dialog) {
    // The first selected swatch replaces -1 with its number. A second one turns that into 0, and 0
    // stays, since it is no longer -1.
    int found = -1;
    for (int number : {800, 820, 821, 822, 823, 824, 825, 826, 827, 828, 829, 830, 831, 832, 833, 834, 835, 836,
                       837, 838, 839, 840, 841, 842, 843, 844, 845, 846})
        if (swatch(dialog, number).selected())
            found = found == -1 ? number : 0;
    return found;
}

// The three labels show red, green and blue, in that order.
QStringList components(QWidget& dialog) {
    return {control<QLabel>(dialog, "802").text(), control<QLabel>(dialog, "803").text(),
            control<QLabel>(dialog, "804").text()};
}

TEST_F(TextColorsDialog, OpensOnTheTextColourWithTheStoredColoursAndTheFixedSwatchesInRows) {
    // Both entries differ from what a new style holds, so finding them in the dialog and in the
    // edited style shows that they were loaded.
    store("COLOR", "UseBackgroundColors", "T");
    store("COLOR", "NormalText", "255,0,128");
    EXPECT_TRUE(run([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "selectcolordialog");
        EXPECT_EQ(dialog.windowTitle(), "Select Text Colors");
        QComboBox& items = control<QComboBox>(dialog, "805");
        const QStringList names = {"Text Color", "Comment Text Color", "Non-print Text Color", "Line Number Color",
                                   "Background Color"};
        ASSERT_EQ(items.count(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(items.itemText(i), names[i]);
        EXPECT_EQ(items.currentIndex(), 0);
        EXPECT_EQ(control<QCheckBox>(dialog, "808").text(), "&Hidden");
        EXPECT_EQ(control<QCheckBox>(dialog, "807").text(), "&Blocked");
        EXPECT_FALSE(control<QCheckBox>(dialog, "808").isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, "807").isChecked());
        EXPECT_TRUE(control<QCheckBox>(dialog, "809").isChecked());
        EXPECT_EQ(control<QPushButton>(dialog, "801").text(), "&Define...");
        // Swatch 820 + 9r + 3g + b with the levels 0, 128 and 255.
        EXPECT_EQ(swatch(dialog, 820).colour(), rgb(0, 0, 0));
        EXPECT_EQ(swatch(dialog, 821).colour(), rgb(0, 0, 128));
        // 831 is 820 + 9*1 + 3*0 + 2: red at level 1, green at level 0 and blue at level 2, hence
        // 128, 0, 255.
        EXPECT_EQ(swatch(dialog, 831).colour(), rgb(128, 0, 255));
        EXPECT_EQ(swatch(dialog, 832).colour(), rgb(128, 128, 0));
        EXPECT_EQ(swatch(dialog, 846).colour(), rgb(255, 255, 255));
        // Swatches 820 to 828 share red 0 and fill the first row; 829 is the first with red 128
        // and starts the next.
        EXPECT_EQ(swatch(dialog, 820).y(), swatch(dialog, 828).y()) << "a row holds one red level";
        EXPECT_LT(swatch(dialog, 828).y(), swatch(dialog, 829).y());
        EXPECT_EQ(swatch(dialog, 820).x(), swatch(dialog, 829).x()) << "a column one green and blue pair";
        EXPECT_EQ(selectedSwatch(dialog), 839) << "255,0,128 is swatch 820 + 9*2 + 0 + 1";
        EXPECT_EQ(components(dialog), (QStringList{"255", "0", "128"}));
        // Button 1 is OK and button 2 is Cancel, in this dialog's tests throughout.
        click(dialog, "1");
    }));
    EXPECT_EQ(edited.color(Color::NormalText), rgb(255, 0, 128)) << "reloaded from the profile";
    EXPECT_TRUE(edited.useBackgroundColors());
}

TEST_F(TextColorsDialog, EachItemLeavesTheFlagsFreeThatChooseOneOfItsSlots) {
    // The free flags give 4 slots for the text, 2 for comments, 1 for non-printing characters and
    // 4 each for line numbers and backgrounds, 15 in all. A flag that chooses nothing is cleared
    // as well as disabled.
    const struct {
        int item;
        bool hidden, hiddenEnabled, blocked, blockedEnabled;
    } cases[] = {
        {0, true, true, true, true},    {1, false, false, true, true}, {2, false, false, false, false},
        {3, true, true, true, true},    {4, true, true, true, true},
    };
    EXPECT_FALSE(run([&](QWidget& dialog) {
        QCheckBox& hidden = control<QCheckBox>(dialog, "808");
        QCheckBox& blocked = control<QCheckBox>(dialog, "807");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.item);
            // Item 0 leaves both flags free, so they can be checked again here. Without this
            // detour a case would start from the flags that the item before it had cleared.
            control<QComboBox>(dialog, "805").setCurrentIndex(0);
            // A click toggles the box, so it is made only when the box is not yet checked.
            if (!hidden.isChecked())
                click(dialog, "808");
            if (!blocked.isChecked())
                click(dialog, "807");
            control<QComboBox>(dialog, "805").setCurrentIndex(c.item);
            EXPECT_EQ(hidden.isChecked(), c.hidden);
            EXPECT_EQ(hidden.isEnabled(), c.hiddenEnabled);
            EXPECT_EQ(blocked.isChecked(), c.blocked);
            EXPECT_EQ(blocked.isEnabled(), c.blockedEnabled);
        }
        click(dialog, "2");
    }));
}

TEST_F(TextColorsDialog, ASwatchSetsTheColourOfTheChosenSlotOnly) {
    EXPECT_TRUE(run([](QWidget& dialog) {
        // Item 3 with both flags checked leads to BlockedHiddenLineNumber.
        control<QComboBox>(dialog, "805").setCurrentIndex(3);
        click(dialog, "808");
        click(dialog, "807");
        click(dialog, "846");
        EXPECT_EQ(selectedSwatch(dialog), 846);
        EXPECT_EQ(components(dialog), (QStringList{"255", "255", "255"}));
        // Clearing the blocked flag moves on to HiddenLineNumber, which still shows its default of
        // 0, 128, 0.
        click(dialog, "807"); // hidden line numbers: untouched
        EXPECT_EQ(components(dialog), (QStringList{"0", "128", "0"}));
        click(dialog, "1");
    }));
    EXPECT_EQ(edited.color(Color::BlockedHiddenLineNumber), rgb(255, 255, 255));
    EXPECT_EQ(edited.color(Color::HiddenLineNumber), rgb(0, 128, 0));
    EXPECT_EQ(edited.color(Color::BlockedNormalLineNumber), rgb(255, 0, 128));
    // OK only fills the style that was passed in; saving it to the profile is left to the caller.
    EXPECT_EQ(stored("COLOR", "BlockedHiddenLineNumber"), "<missing>") << "the dialog itself writes nothing";
}

TEST_F(TextColorsDialog, AColourThatIsNoFixedSwatchShowsOnTheCustomOne) {
    // None of these components is 0, 128 or 255, so no fixed swatch can match.
    store("COLOR", "CommentText", "10,20,30");
    EXPECT_TRUE(run([](QWidget& dialog) {
        control<QComboBox>(dialog, "805").setCurrentIndex(1);
        EXPECT_EQ(selectedSwatch(dialog), 800);
        EXPECT_EQ(swatch(dialog, 800).colour(), rgb(10, 20, 30));
        EXPECT_EQ(components(dialog), (QStringList{"10", "20", "30"}));
        control<QComboBox>(dialog, "805").setCurrentIndex(0);
        // The normal text still has its default of 0, 0, 128, which is swatch 820 + 1.
        EXPECT_EQ(selectedSwatch(dialog), 821);
        EXPECT_EQ(swatch(dialog, 800).colour(), rgb(10, 20, 30)) << "unmarked, the custom swatch keeps its colour";
        // The custom swatch works like the fixed ones: its kept colour, which came from the
        // comment text, now goes to the normal text.
        click(dialog, "800");
        EXPECT_EQ(selectedSwatch(dialog), 800);
        EXPECT_EQ(components(dialog), (QStringList{"10", "20", "30"}));
        click(dialog, "1");
    }));
    EXPECT_EQ(edited.color(Color::NormalText), rgb(10, 20, 30));
}

TEST_F(TextColorsDialog, DefineStartsTheColourDialogAtTheCurrentColourAndTakesItsChoice) {
    EXPECT_TRUE(run([this](QWidget& dialog) {
        // Queued from inside the running action, because the click on 801 opens a second modal
        // dialog and returns only after that one has closed.
        driver.then([](QWidget& modal) {
            auto* picker = qobject_cast<QColorDialog*>(&modal);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->objectName(), kColourPickerName);
            EXPECT_EQ(picker->currentColor(), QColor(0, 0, 128));
            // The picker's custom colours must all be white when it opens.
            for (int i = 0; i < QColorDialog::customCount(); ++i)
                EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::white)) << i;
            picker->setCurrentColor(QColor(1, 2, 3));
            picker->accept();
        });
        click(dialog, "801");
        EXPECT_EQ(selectedSwatch(dialog), 800);
        EXPECT_EQ(components(dialog), (QStringList{"1", "2", "3"}));

        driver.then([](QWidget& modal) {
            auto* picker = qobject_cast<QColorDialog*>(&modal);
            ASSERT_NE(picker, nullptr);
            // Changes the picker's colour before rejecting it, so the check afterwards would
            // notice a choice taken over in spite of the cancel.
            picker->setCurrentColor(QColor(9, 9, 9));
            picker->reject();
        });
        click(dialog, "801");
        EXPECT_EQ(components(dialog), (QStringList{"1", "2", "3"})) << "closing without OK changes nothing";
        // The box was off by default, so this one click turns background colours on.
        click(dialog, "809");
        click(dialog, "1");
    }));
    EXPECT_EQ(edited.color(Color::NormalText), rgb(1, 2, 3));
    EXPECT_TRUE(edited.useBackgroundColors());
}

TEST_F(TextColorsDialog, TheSelectedSwatchIsFramedAndEveryOneFilledInsideItsBorder) {
    EXPECT_TRUE(run([](QWidget& dialog) {
        ColourSwatch& white = swatch(dialog, 846);
        click(dialog, "846");
        const QImage selected = white.grab().toImage();
        const QColor frame = dialog.palette().color(QPalette::WindowText);
        // The frame reaches the outermost pixel column, while the middle shows the swatch's own
        // colour.
        EXPECT_EQ(selected.pixelColor(0, selected.height() / 2), frame);
        EXPECT_EQ(selected.pixelColor(selected.width() / 2, selected.height() / 2), QColor(Qt::white));
        const QImage black = swatch(dialog, 820).grab().toImage();
        // The window text colour is often black, like this swatch. The check then also needs the
        // fill to stop short of the edge, where the border is.
        EXPECT_NE(black.pixelColor(0, black.height() / 2), frame) << "not selected: no frame";
        // Two pixels in from the corner the fill has already begun, so the border is at most two
        // pixels wide.
        EXPECT_EQ(black.pixelColor(2, 2), QColor(Qt::black));
        EXPECT_EQ(black.pixelColor(black.width() / 2, black.height() / 2), QColor(Qt::black));
        click(dialog, "1");
    }));
}

} // namespace
} // namespace znl::testing
