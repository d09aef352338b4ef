// What the library's four dialogs share: their font, dialog units, the shaded groups, the OK and
// Cancel buttons, and how OK reports a profile that could not be written.
#pragma once

#include "platform/gui/dialog_units.h"

#include <QDialog>

#include <string>

class QGroupBox;
class QPushButton;

namespace znl::predefines {

class DialogFrame : public QDialog {
protected:
    /// A fixed-size dialog of `width` × `height` dialog units in the font 8 "MS Sans Serif".
    DialogFrame(QWidget* parent, const char* objectName, const char* caption, int width, int height);

    /// A rectangle given in dialog units.
    QRect dialogRect(int x, int y, int width, int height) const { return units_.rect(x, y, width, height); }

    QGroupBox* addGroup(const char* title, const QRect& rect);
    QPushButton* addButton(const char* number, const char* text, const QRect& rect);
    /// OK ("1", the default button, runs `accept`) and Cancel ("2") side by side at `top`.
    void addOkCancel(int okLeft, int cancelLeft, int top);

    /// True when every write of an OK succeeded; else shows the error that the profile file cannot
    /// be written, and the dialog stays open so that the user may retry or cancel.
    bool written(bool succeeded, const std::string& profile);

private:
    DialogUnits units_;
};

} // namespace znl::predefines
