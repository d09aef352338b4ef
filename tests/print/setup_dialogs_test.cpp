// The Print Page Setup and Printer Setup dialogs: what they show, what OK stores and refuses.
#include "tests/print/print_fixture.h"
#include "tests/support/gui/modal_driver.h"
#include "viewer/print/page_setup_dialog.h"
#include "viewer/print/printer_setup_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace znl::testing {
namespace {

// Drives the page set-up and printer set-up dialogs as a user would and compares what they show
// and store with the profile. A test queues its steps on a ModalDriver first, since runPageSetup
// and choosePrinter return only once the dialog has closed, and the steps act on the open dialog
// meanwhile. Controls are looked up by object name; a click on "1" accepts and makes the call
// return true, one on "2" makes it return false. The profile, and the message boxes recorded in
// ui, are then checked.
const QSizeF kLetter(8.5, 11);

template <class T> T& child(QWidget& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

// Clears the field first because key clicks add to the text already there. An empty text therefore
// leaves the field empty.
void type(QWidget& dialog, const char* name, const char* text) {
    auto& edit = child<QLineEdit>(dialog, name);
    edit.clear();
    QTest::keyClicks(&edit, QString::fromLatin1(text));
}

// Looks the control up as QAbstractButton, the common base of push buttons, radio buttons and
// check boxes, so one helper serves them all.
void click(QWidget& dialog, const char* name) { QTest::mouseClick(&child<QAbstractButton>(dialog, name), Qt::LeftButton); }

class SetupDialogsTest : public PrintTest {};

TEST_F(SetupDialogsTest, ExactlyOnePageModeIsSelectedWhateverTheProfileHolds) {
    struct Case {
        bool one, two, four;
        const char* selected;
    };
    // The flags can contradict each other, so the cases pin an order: one-up wins over two-up, and
    // two-up over four-up. With no flag set the dialog falls back to one-up, "1005".
    for (const Case& c : {Case{false, false, false, "1005"}, Case{false, true, true, "1006"},
                          Case{false, false, true, "1007"}, Case{true, true, true, "1005"}}) {
        ASSERT_TRUE(profile.setOneUp(c.one) && profile.setTwoUp(c.two) && profile.setFourUp(c.four));
        ModalDriver driver;
        driver.then([&c](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Page Setup"));
            // The comparison goes through std::string because == on two const char pointers would
            // compare addresses.
            for (const char* id : {"1005", "1006", "1007"})
                EXPECT_EQ(child<QRadioButton>(dialog, id).isChecked(), std::string(id) == c.selected) << id;
            click(dialog, "2");
        });
        EXPECT_FALSE(runPageSetup(nullptr, profile, kLetter));
    }
}

TEST_F(SetupDialogsTest, OkStoresEveryControlWithTheMaximumRaisedToTheMinimum) {
    ModalDriver driver;
    driver.then([](QWidget& dialog) {
        click(dialog, "1007");
        click(dialog, "1002");
        type(dialog, "1003", "120");
        // Below the minimum of 120 typed just before, so 120 is expected for both widths.
        type(dialog, "1004", "100");
        type(dialog, "1010", "");    // cleared: 0
        type(dialog, "1008", "abc"); // not a number: 0
        type(dialog, "1012", "35");
        click(dialog, "1000");
        click(dialog, "1014");
        click(dialog, "1015");
        click(dialog, "1");
    });
    ASSERT_TRUE(runPageSetup(nullptr, profile, kLetter));
    EXPECT_TRUE(!profile.oneUp() && !profile.twoUp() && profile.fourUp());
    EXPECT_FALSE(profile.defaultWidth());
    EXPECT_EQ(profile.minWidth(), 120);
    EXPECT_EQ(profile.maxWidth(), 120);
    EXPECT_EQ(profile.leftMargin(), 0);
    EXPECT_EQ(profile.xGap(), 0);
    EXPECT_EQ(profile.topMargin(), 35);
    // This gap was not typed in, so OK has to write back the value the control was showing.
    EXPECT_EQ(profile.yGap(), 50);
    EXPECT_TRUE(profile.confirm());
    EXPECT_FALSE(profile.blackAndWhitePrinting());
    EXPECT_TRUE(profile.strikeoutHiddenLines());
    // Raising the maximum and reading unusable text as 0 both happen without a message.
    EXPECT_TRUE(ui.shownTexts().empty());
}

TEST_F(SetupDialogsTest, WidthsOfZeroAndMarginsThatLeaveNoRoomAreRefusedWithTheDialogKeptOpen) {
    struct Case {
        const char* edit;
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{"1003", "0", kWidthZeroText}, Case{"1011", "900", kNoPrintableAreaText},
                          Case{"1009", "1100", kNoPrintableAreaText}}) {
        // One-up must be off as well, because it would win over four-up when the dialog picks its
        // mode.
        ASSERT_TRUE(profile.setFourUp(true) && profile.setOneUp(false));
        ModalDriver driver;
        driver.then([&c](QWidget& dialog) {
            type(dialog, c.edit, c.text);
            click(dialog, "1");
            EXPECT_TRUE(dialog.isVisible()); // still open for a correction
            // The refused OK left the dialog running, so it has to be cancelled for runPageSetup
            // to return.
            click(dialog, "2");
        });
        EXPECT_FALSE(runPageSetup(nullptr, profile, kLetter));
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{std::string("ERROR: ") + c.message});
        // Empties the record, so that the next case again finds exactly one message.
        ui.takeBoxes();
        // The refused value is not stored: the profile keeps the values it had before the dialog
        // opened.
        EXPECT_EQ(profile.minWidth(), 80);
        EXPECT_EQ(profile.rightMargin(), 20);
        EXPECT_EQ(profile.yGap(), 50);
    }
}

TEST_F(SetupDialogsTest, PrinterSetupOffersPdfKeepsTheOrientationAndOpensTheLayoutOnTop) {
    PrinterSetup setup{kPdfPrinterName, kPortrait};
    ModalDriver driver;
    // The two steps interleave. The click on "1999" opens the page set-up inside the first step,
    // the second step cancels it, and only then does the first step go on to its last check and
    // OK.
    driver
        .then([](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printer Setup"));
            auto& printers = child<QComboBox>(dialog, "1100");
            EXPECT_GE(printers.findData(QString::fromLatin1(kPdfPrinterName)), 0);
            // The printer's name is kept as item data, so the check does not depend on the text
            // shown in the list.
            EXPECT_EQ(printers.currentData().toString(), QString::fromLatin1(kPdfPrinterName));
            click(dialog, "1102");
            click(dialog, "1999");
            EXPECT_TRUE(dialog.isEnabled()); // back after the page set-up closed
            click(dialog, "1");
        })
        .then([](QWidget& pageSetup) {
            EXPECT_EQ(pageSetup.objectName(), QStringLiteral("pagesetupdialog"));
            click(pageSetup, "2");
        });
    ASSERT_TRUE(choosePrinter(nullptr, setup, profile, nullptr));
    // The landscape choice clicked before the nested dialog survives cancelling that dialog.
    EXPECT_EQ(setup, (PrinterSetup{kPdfPrinterName, kLandscape}));
}

TEST_F(SetupDialogsTest, ThePrinterSetupLivesInTheProfileAndFallsBackToPdfWithoutThatPrinter) {
    // The parentheses around the braced value keep the macro from splitting its arguments at the
    // comma.
    EXPECT_EQ(PrinterSetup::fromProfile(profile), (PrinterSetup{"", kPortrait}));
    ASSERT_TRUE((PrinterSetup{"no-such-printer", kLandscape}).save(profile));
    EXPECT_EQ(stored("PRINT", "PrinterDeviceName"), "no-such-printer");
    EXPECT_EQ(stored("PRINT", "Orientation"), "2");
    // Loading returns the stored name even though no such printer exists; a substitute is chosen
    // only when the set-up is applied to a QPrinter.
    const PrinterSetup loaded = PrinterSetup::fromProfile(profile);
    EXPECT_EQ(loaded, (PrinterSetup{"no-such-printer", kLandscape}));
    QPrinter printer;
    applyPrinterSetup(printer, PrinterSetup{kPdfPrinterName, kLandscape});
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printerSetupOf(printer), (PrinterSetup{kPdfPrinterName, kLandscape}));
    // Checked only where the system has no printers, because elsewhere the outcome may depend on
    // those installed.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        applyPrinterSetup(printer, loaded); // a printer that is gone, and no other
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    }
    EXPECT_FALSE((PrinterSetup{std::string(200, 'p'), kPortrait}).save(profile)); // too long: nothing written
    // The refused save left the earlier name in place.
    EXPECT_EQ(stored("PRINT", "PrinterDeviceName"), "no-such-printer");
}

} // namespace
} // namespace znl::testing
