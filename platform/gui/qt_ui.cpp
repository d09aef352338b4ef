// Message boxes, cursors, keys and idle time on Qt Widgets.
#include "platform/gui/qt_ui.h"

#include "platform/core/console_ui.h"
#include "platform/core/private_profile.h"
#include "platform/gui/key_press_recorder.h"
#include "platform/gui/qt_text.h"

#include <QApplication>
#include <QMessageBox>

namespace znl {

namespace {
// Answers the program's user-interface calls with Qt Widgets while a `QtUi` is installed. Message
// box requests are translated to Qt's icons and buttons, and the clicked button is translated back
// to an answer. The two cursor requests keep separate depths that are merged into a single
// override cursor, and key tests go through the recorder, which must collect pending events before
// a press can be taken.
QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::None: return QMessageBox::NoIcon;
    case BoxIcon::Stop: return QMessageBox::Critical;
    case BoxIcon::Exclamation: return QMessageBox::Warning;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok: return QMessageBox::Ok;
    case BoxButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton qtButton(BoxAnswer answer) {
    switch (answer) {
    case BoxAnswer::Ok: return QMessageBox::Ok;
    case BoxAnswer::Cancel: return QMessageBox::Cancel;
    case BoxAnswer::Yes: return QMessageBox::Yes;
    case BoxAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// None for a button without a `BoxAnswer`, which lets `messageBox` fall back to its default
// answer.
std::optional<BoxAnswer> answerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok: return BoxAnswer::Ok;
    case QMessageBox::Cancel: return BoxAnswer::Cancel;
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    default: return std::nullopt;
    }
}

// An unmatched hide at depth 0 is ignored, so the next show still counts as 1.
void nest(int& depth, bool shown) {
    if (shown)
        ++depth;
    else if (depth > 0)
        --depth;
}
} // namespace

QtUi::QtUi() : keys_(std::make_unique<KeyPressRecorder>()), previous_(installUi(this)) {
    // The lambda has no receiver object to end the connection, so the destructor disconnects it
    // through the stored handle.
    profileCheck_ = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            checkPrivateProfiles();
    });
}

QtUi::~QtUi() {
    QObject::disconnect(profileCheck_);
    installUi(previous_);
    // Pops the override stack only if this object still has an entry there; otherwise it would
    // remove someone else's cursor.
    if (shownCursor_)
        QApplication::restoreOverrideCursor();
}

BoxAnswer QtUi::messageBox(const MessageBoxRequest& request) {
    auto* owner = request.owner ? static_cast<QWidget*>(request.owner) : QApplication::activeWindow();
    QMessageBox box(qtIcon(request.icon), toQString(request.caption), toQString(request.text),
                    qtButtons(request.buttons), owner);
    // Messages carry file names and source text such as "<stdio.h>"; never read them as markup.
    box.setTextFormat(Qt::PlainText);
    // One value serves both Escape and the fallback below, so dismissing the box by any route
    // gives the same answer.
    const BoxAnswer unanswered = ConsoleUi::defaultAnswer(request);
    box.setEscapeButton(qtButton(unanswered));
    box.exec();
    return answerOf(box.standardButton(box.clickedButton())).value_or(unanswered);
}

void QtUi::beep() { QApplication::beep(); }

void QtUi::setWaitCursor(bool shown) {
    nest(waitDepth_, shown);
    showCursor();
}

void QtUi::setBackgroundCursor(bool shown) {
    nest(backgroundDepth_, shown);
    showCursor();
}

void QtUi::showCursor() {
    std::optional<Qt::CursorShape> wanted;
    if (waitDepth_ > 0)
        wanted = Qt::WaitCursor;
    else if (backgroundDepth_ > 0)
        wanted = Qt::BusyCursor;
    // Also ensures that at least one of the two is set below, so an empty `shownCursor_` means
    // `wanted` holds a shape. Background on, wait on, wait off, background off runs set, change,
    // change, restore.
    if (wanted == shownCursor_)
        return;
    if (!shownCursor_)
        QApplication::setOverrideCursor(*wanted);
    else if (!wanted)
        QApplication::restoreOverrideCursor();
    else
        QApplication::changeOverrideCursor(*wanted);
    shownCursor_ = wanted;
}

bool QtUi::keyPressed(int key) {
    keys_->collectPending();
    return keys_->take(key);
}

// Bypasses `collectPending`, so the user's input is delivered to the widgets here and may run
// their handlers before this returns.
void QtUi::yield() { QCoreApplication::processEvents(); }

} // namespace znl
