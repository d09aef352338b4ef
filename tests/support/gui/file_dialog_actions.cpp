// File dialog actions for GUI tests.
#include "tests/support/gui/file_dialog_actions.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace znl::testing {

// ADD_FAILURE records the failure but does not leave the function, so a reference must still be
// returned; the static blank dialog lets the caller run on.
QFileDialog& fileDialog(QWidget& modal, const char* objectName) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (!dialog || dialog->objectName() != objectName) {
        ADD_FAILURE() << "expected " << objectName << ", found " << qPrintable(modal.objectName());
        static QFileDialog none;
        return none;
    }
    return *dialog;
}

QLineEdit& fileNameEdit(QFileDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (!edit) {
        ADD_FAILURE() << "the dialog has no file name field";
        static QLineEdit none;
        return none;
    }
    return *edit;
}

void typeFileName(QFileDialog& dialog, const QString& name) {
    QLineEdit& edit = fileNameEdit(dialog);
    // Keys and focus reach the field only in an active window. The wait runs the event loop, where
    // ModalDriver keeps ticking but skips this dialog because its action is still running.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit.setFocus();
    edit.selectAll(); // an emptied field would select the directory itself
    QTest::keyClicks(&edit, name);
}

// The action runs after this call has returned: `name` is copied into it, but `objectName` stays a
// bare pointer and must outlive the queue, as a string literal does.
ModalDriver::Action typeAndAccept(const char* objectName, QString name) {
    return [objectName, name](QWidget& modal) {
        QFileDialog& dialog = fileDialog(modal, objectName);
        typeFileName(dialog, name);
        // The cast changes only the access check; accept() is virtual, so QFileDialog's own
        // version runs.
        static_cast<QDialog&>(dialog).accept();
    };
}

ModalDriver::Action rejectFileDialog(const char* objectName) {
    return [objectName](QWidget& modal) { fileDialog(modal, objectName).reject(); };
}

} // namespace znl::testing
