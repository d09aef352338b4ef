// Message boxes of the Qt Ui: what they show, who owns them, what they answer.
#include "platform/core/message_boxes.h"
#include "platform/gui/qt_ui.h"
#include "tests/support/gui/modal_driver.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace znl {
namespace {

using testing::ModalDriver;

// Shows real message boxes and answers them through a `ModalDriver`, which takes queued actions in
// order and records what each box displayed. Actions are queued before the request, because a box
// blocks its caller until it is answered. The tests then compare the returned answer with the
// button used, and the recorded caption, text, icon, buttons or owner with the request. Boxes are
// reached both through the Ui itself and through the free functions, which use whichever Ui is
// installed.
TEST(QtUiBoxes, ShowTheRequestAndAnswerTheButtonClicked) {
    struct Case {
        BoxIcon icon;
        QMessageBox::Icon qtIcon;
        BoxButtons buttons;
        QMessageBox::StandardButtons qtButtons;
        QMessageBox::StandardButton click;
        BoxAnswer answer;
    } cases[] = {
        {BoxIcon::Stop, QMessageBox::Critical, BoxButtons::Ok, QMessageBox::Ok, QMessageBox::Ok, BoxAnswer::Ok},
        {BoxIcon::Exclamation, QMessageBox::Warning, BoxButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Cancel, BoxAnswer::Cancel},
        {BoxIcon::Question, QMessageBox::Question, BoxButtons::YesNo, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes, BoxAnswer::Yes},
        {BoxIcon::Information, QMessageBox::Information, BoxButtons::YesNoCancel,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, BoxAnswer::No},
        {BoxIcon::None, QMessageBox::NoIcon, BoxButtons::YesNoCancel,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel, BoxAnswer::Cancel},
    };
    QtUi qtUi;
    for (const Case& c : cases) {
        // A fresh driver for each case, so `boxes[0]` is this case's box.
        ModalDriver driver;
        driver.click(c.click);
        // Markup-like text stays as written.
        EXPECT_EQ(ui().messageBox({"Caption", "Cannot open file [<b>x.h</b>].", c.icon, c.buttons}), c.answer);
        ASSERT_EQ(driver.boxes.size(), 1u);
        EXPECT_EQ(driver.boxes[0].caption, "Caption");
        EXPECT_EQ(driver.boxes[0].text, "Cannot open file [<b>x.h</b>].");
        // With Qt's automatic text format the <b> in the file name could be taken for markup and
        // vanish from the message.
        EXPECT_EQ(driver.boxes[0].textFormat, Qt::PlainText);
        EXPECT_EQ(driver.boxes[0].icon, c.qtIcon);
        EXPECT_EQ(driver.boxes[0].buttons, c.qtButtons);
    }
}

TEST(QtUiBoxes, EscapeAndClosingAnswerNoOrCancel) {
    // Pairs each button set with its answer when no button is clicked: a lone OK still answers Ok,
    // Yes/No answers No, and with all three buttons Cancel wins over No.
    struct Case {
        BoxButtons buttons;
        BoxAnswer answer;
    } cases[] = {
        {BoxButtons::Ok, BoxAnswer::Ok},
        {BoxButtons::OkCancel, BoxAnswer::Cancel},
        {BoxButtons::YesNo, BoxAnswer::No},
        {BoxButtons::YesNoCancel, BoxAnswer::Cancel},
    };
    QtUi qtUi;
    for (const Case& c : cases) {
        ModalDriver driver;
        // Two actions for two boxes: Escape ends the first, closing the window ends the second,
        // and both must give the same answer.
        driver.press(Qt::Key_Escape).then([](QWidget& box) { box.close(); });
        EXPECT_EQ(qtUi.messageBox({"c", "escape", BoxIcon::Question, c.buttons}), c.answer);
        EXPECT_EQ(qtUi.messageBox({"c", "close", BoxIcon::Question, c.buttons}), c.answer);
    }
}

TEST(QtUiBoxes, TheOwnerIsTheRequestsWindowOrTheActiveOne) {
    QtUi qtUi;
    QWidget owner;
    QWidget active;
    active.show();
    active.activateWindow();
    // Activation happens asynchronously. Without this wait there might be no active window yet
    // when the first box looks for its owner.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&active));

    ModalDriver driver;
    driver.click(QMessageBox::Ok).click(QMessageBox::Ok);
    showError("unowned");
    showError("owned", &owner);
    ASSERT_EQ(driver.boxes.size(), 2u);
    EXPECT_EQ(driver.boxes[0].owner, &active);
    // `owner` is neither shown nor active, yet the window given in the request takes precedence
    // over the active one.
    EXPECT_EQ(driver.boxes[1].owner, &owner);
}

TEST(QtUiBoxes, TheSystemsBoxKindsGoThroughIt) {
    QtUi qtUi;
    ModalDriver driver;
    // The clicks are used up in the order of the calls below: Ok for the error and the note, Yes
    // for q1, No for q2, Cancel for q3, Ok for the memory message. Changing one list means
    // changing the other.
    driver.click(QMessageBox::Ok)
        .click(QMessageBox::Ok)
        .click(QMessageBox::Yes)
        .click(QMessageBox::No)
        .click(QMessageBox::Cancel)
        .click(QMessageBox::Ok);
    showError("e");
    showNote("n");
    EXPECT_TRUE(askYesNo("q1"));
    EXPECT_FALSE(askYesNo("q2"));
    EXPECT_EQ(askYesNoCancel("q3"), BoxAnswer::Cancel);
    showOutOfMemory();

    struct Expected {
        const char* caption;
        const char* text;
        QMessageBox::Icon icon;
    } expected[] = {
        {"ERROR", "e", QMessageBox::Critical},           {"Note", "n", QMessageBox::Warning},
        {"Question", "q1", QMessageBox::Question},       {"Question", "q2", QMessageBox::Question},
        {"Question", "q3", QMessageBox::Question},       {"ERROR", "Out of memory!", QMessageBox::Critical},
    };
    // Has to stop the test on a mismatch, since the loop indexes `expected` by the number of
    // recorded boxes.
    ASSERT_EQ(driver.boxes.size(), std::size(expected));
    for (std::size_t i = 0; i < driver.boxes.size(); ++i) {
        EXPECT_EQ(driver.boxes[i].caption, expected[i].caption) << i;
        EXPECT_EQ(driver.boxes[i].text, expected[i].text) << i;
        EXPECT_EQ(driver.boxes[i].icon, expected[i].icon) << i;
    }
}

TEST(QtUiBoxes, TheInstabilityWarningShowsThreeBoxesAtMost) {
    QtUi qtUi;
    ModalDriver driver; // a fourth box would find no action and fail the test
    driver.click(QMessageBox::Ok).click(QMessageBox::Ok).click(QMessageBox::Ok);
    // Five warnings against three queued clicks: the fourth and fifth calls must return without
    // opening a box.
    for (int i = 0; i < 5; ++i)
        warnUnstable();
    ASSERT_EQ(driver.boxes.size(), 3u);
    EXPECT_EQ(driver.boxes[2].caption, "WARNING");
    EXPECT_EQ(driver.boxes[2].text, "Zanola is unstable! Exit the program as soon as possible!");
    EXPECT_EQ(driver.boxes[2].icon, QMessageBox::Critical);
}

TEST(QtUiInstall, ItIsTheUiWhileItLives) {
    // Kept so the end of the test can show that the Ui installed earlier comes back when the Qt
    // one is destroyed.
    Ui* const before = &ui();
    {
        QtUi qtUi;
        EXPECT_EQ(&ui(), &qtUi);
    }
    EXPECT_EQ(&ui(), before);
}

} // namespace
} // namespace znl
