// Pending key presses, override cursors and idle time of the Qt Ui.
#include "platform/core/wait_cursor.h"
#include "platform/gui/qt_ui.h"
#include "tests/support/gui/modal_driver.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace znl {
namespace {

using testing::ModalDriver;

// Lets the event loop wait for events once, as it does between the user's actions.
void idle() {
    QEventLoop loop;
    // The delay leaves the loop with nothing to do for a moment, so it really waits before it
    // quits.
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtUiKeys, ARecordedPressIsConsumedOnce) {
    QtUi qtUi;
    QWidget window;
    QLineEdit edit(&window);
    window.show();
    // Return and the keypad's Enter are both reported as `kKeyReturn`; letters and digits are
    // asked for by their character.
    struct Case {
        Qt::Key qtKey;
        int key;
    } cases[] = {
        {Qt::Key_Escape, kKeyEscape}, {Qt::Key_Return, kKeyReturn}, {Qt::Key_Enter, kKeyReturn},
        {Qt::Key_A, 'A'},             {Qt::Key_7, '7'},
    };
    for (const Case& c : cases) {
        QTest::keyClick(&edit, c.qtKey);
        // Asking for another key first must answer false without using up the recorded press,
        // which the next line still finds.
        EXPECT_FALSE(qtUi.keyPressed(c.key == 'A' ? 'B' : 'A')) << c.key;
        EXPECT_TRUE(qtUi.keyPressed(c.key)) << c.key;
        EXPECT_FALSE(qtUi.keyPressed(c.key)) << c.key;
    }
    // Presses are counted, not merely flagged: two presses give true twice and then false.
    QTest::keyClick(&edit, Qt::Key_Escape);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_TRUE(qtUi.keyPressed(kKeyEscape));
    EXPECT_TRUE(qtUi.keyPressed(kKeyEscape));
    EXPECT_FALSE(qtUi.keyPressed(kKeyEscape));
}

TEST(QtUiKeys, APressCountsOnceWhileItTravelsThroughWindowAndParents) {
    QtUi qtUi;
    QWidget window;
    QWidget middle(&window);
    QWidget inner(&middle); // plain widgets ignore keys: the press goes on to their parents
    // A plain widget takes no focus by default, and the second half of the test needs the window
    // to pass the key on to this one.
    inner.setFocusPolicy(Qt::StrongFocus);
    window.show();
    inner.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The ignored key visits `inner`, `middle` and `window`. If each visit counted, the second
    // question would still answer true.
    QTest::keyClick(&inner, Qt::Key_Escape);
    EXPECT_TRUE(qtUi.keyPressed(kKeyEscape));
    EXPECT_FALSE(qtUi.keyPressed(kKeyEscape));

    // Through the window system: the window hands the press to its focus widget.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(qtUi.keyPressed(kKeyEscape));
    EXPECT_FALSE(qtUi.keyPressed(kKeyEscape));
}

TEST(QtUiKeys, PressesThatWereHandledDoNotStayPending) {
    QtUi qtUi;
    QLineEdit edit;
    edit.show();
    QTest::keyClick(&edit, Qt::Key_Escape);
    // Once the event loop has waited, earlier presses are stale. An Escape left pending would
    // otherwise cancel the next long operation that asks for it.
    idle();
    EXPECT_FALSE(qtUi.keyPressed(kKeyEscape)) << "a press from before the loop last waited";

    ModalDriver driver;
    // This Escape is consumed by the box as its No, so it must not show up as a pending press
    // afterwards.
    driver.press(Qt::Key_Escape);
    EXPECT_EQ(qtUi.messageBox({"c", "t", BoxIcon::Question, BoxButtons::YesNo}), BoxAnswer::No);
    EXPECT_FALSE(qtUi.keyPressed(kKeyEscape)) << "the Escape that answered the box";
}

TEST(QtUiKeys, InputArrivingWhileALoopAsksBelongsToTheLoop) {
    QtUi qtUi;
    QWidget window;
    QLineEdit edit(&window);
    QPushButton button(&window);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    window.show();
    // The timer fires while `keyPressed` below is processing events, so both the key and the click
    // arrive in the middle of the question.
    QTimer::singleShot(0, &edit, [&] {
        QTest::keyClick(&edit, Qt::Key_A);
        QTest::mouseClick(&button, Qt::LeftButton);
    });
    EXPECT_TRUE(qtUi.keyPressed('A'));
    EXPECT_EQ(edit.text(), "") << "the press reached the field";
    EXPECT_EQ(clicks, 0) << "a command ran in the middle of the loop";
    QTest::mouseClick(&button, Qt::LeftButton);
    // The count is 1 and not 2, so the click swallowed during the question was not replayed here.
    EXPECT_EQ(clicks, 1) << "outside the loop's question the button works";

    // A box that opens meanwhile gets its input.
    ModalDriver driver;
    driver.click(QMessageBox::Yes);
    BoxAnswer answer = BoxAnswer::Cancel;
    // Opens the box from inside the `keyPressed` call below. The driver's click has to get through
    // to it, or the nested box would never close. `answer` starts as Cancel, so Yes can only come
    // from the box.
    QTimer::singleShot(0, &edit, [&] { answer = qtUi.messageBox({"c", "t", BoxIcon::Question, BoxButtons::YesNo}); });
    EXPECT_FALSE(qtUi.keyPressed(kKeyEscape));
    EXPECT_EQ(answer, BoxAnswer::Yes);
}

TEST(QtUiIdle, YieldDeliversPendingEvents) {
    QtUi qtUi;
    QObject context;
    bool delivered = false;
    // A timer with no delay still needs events to be processed before it fires, so `delivered`
    // stays false until `yield` does that.
    QTimer::singleShot(0, &context, [&delivered] { delivered = true; });
    qtUi.yield();
    EXPECT_TRUE(delivered);
}

Qt::CursorShape overrideShape() {
    const QCursor* cursor = QApplication::overrideCursor();
    // Stands for "no override cursor", a shape that none of the checks expects.
    return cursor ? cursor->shape() : Qt::BitmapCursor;
}

TEST(QtUiCursors, WaitAndBackgroundCursorsNestAndRestore) {
    QApplication::setOverrideCursor(Qt::CrossCursor); // someone else's, below ours
    {
        QtUi qtUi;
        {
            WaitCursor outer;
            WaitCursor inner;
            EXPECT_EQ(overrideShape(), Qt::WaitCursor);
            // One of two requests is withdrawn, and the shape stays because `inner` still asks for
            // it.
            outer.hide();
            EXPECT_EQ(overrideShape(), Qt::WaitCursor);
            qtUi.setBackgroundCursor(true);
            EXPECT_EQ(overrideShape(), Qt::WaitCursor) << "the wait cursor outranks the background one";
        }
        // Both wait cursors ended with the block, which uncovers the background cursor set inside
        // it.
        EXPECT_EQ(overrideShape(), Qt::BusyCursor);
        // Background requests nest as well: this is the second one, so the first `false` leaves
        // one standing and the next brings back the cross cursor below.
        qtUi.setBackgroundCursor(true);
        qtUi.setBackgroundCursor(false);
        EXPECT_EQ(overrideShape(), Qt::BusyCursor);
        qtUi.setBackgroundCursor(false);
        EXPECT_EQ(overrideShape(), Qt::CrossCursor);
        qtUi.setWaitCursor(false); // an unmatched hide changes nothing
        EXPECT_EQ(overrideShape(), Qt::CrossCursor);
        // Left on deliberately, so that the destructor has a cursor to remove.
        qtUi.setWaitCursor(true);
    }
    EXPECT_EQ(overrideShape(), Qt::CrossCursor) << "destroying the Ui takes its cursor along";
    QApplication::restoreOverrideCursor();
    // Taking off the cross cursor must leave nothing, which shows that the Ui left no cursor of
    // its own on Qt's stack.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace znl
