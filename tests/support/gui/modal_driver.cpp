// Modal widget driver for GUI tests.
#include "tests/support/gui/modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace znl::testing {

namespace {
constexpr int kTickMilliseconds = 5;
}

ModalDriver::ModalDriver() { QTimer::singleShot(kTickMilliseconds, &context_, [this] { tick(); }); }

ModalDriver::~ModalDriver() {
    EXPECT_TRUE(actions_.empty()) << actions_.size() << " queued actions found no modal widget";
}

ModalDriver& ModalDriver::then(Action action) {
    actions_.push_back(std::move(action));
    return *this;
}

ModalDriver& ModalDriver::click(QMessageBox::StandardButton button) {
    return then([button](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr) << "expected a message box, found " << qPrintable(modal.objectName());
        QAbstractButton* target = box->button(button);
        ASSERT_NE(target, nullptr) << "the box has no such button";
        QTest::mouseClick(target, Qt::LeftButton);
    });
}

ModalDriver& ModalDriver::press(Qt::Key key) {
    return then([key](QWidget& modal) { QTest::keyClick(&modal, key); });
}

void ModalDriver::tick() {
    // Scheduled first: an action may open a nested event loop, which must be driven as well.
    QTimer::singleShot(kTickMilliseconds, &context_, [this] { tick(); });
    QWidget* modal = QApplication::activeModalWidget();
    // An action that waits runs the event loop: the widget it works on is not the next one's.
    if (!modal || std::find(acting_.begin(), acting_.end(), modal) != acting_.end())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        boxes.push_back(SeenBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                                box->parentWidget(), box->textFormat()});
    if (actions_.empty()) {
        ADD_FAILURE() << "unexpected modal widget \"" << qPrintable(modal->windowTitle()) << "\"";
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    const Action action = std::move(actions_.front());
    actions_.pop_front();
    acting_.push_back(modal);
    action(*modal);
    acting_.pop_back();
}

} // namespace znl::testing
