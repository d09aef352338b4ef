// Driving the platform's file dialogs from a test as the user does.
#pragma once

#include "tests/support/gui/modal_driver.h"

#include <QString>

class QFileDialog;
class QLineEdit;

namespace znl::testing {

/// The modal widget as the file dialog named `objectName`; another one fails the test.
QFileDialog& fileDialog(QWidget& modal, const char* objectName);
QLineEdit& fileNameEdit(QFileDialog& dialog);
/// Types `name` into the dialog's file name field. The field must have the focus: only then does
/// typing take back the file that the dialog selected when it opened.
void typeFileName(QFileDialog& dialog, const QString& name);
/// Types `name` and confirms as the dialog's OK button does (QFileDialog hides its accept()).
ModalDriver::Action typeAndAccept(const char* objectName, QString name);
ModalDriver::Action rejectFileDialog(const char* objectName);

} // namespace znl::testing
