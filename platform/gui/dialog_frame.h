// What the system's dialogs share: their font, dialog units, the shaded groups, numbered controls,
// the OK and Cancel buttons, and how OK reports a profile that could not be written.
#pragma once

#include "platform/gui/dialog_units.h"
#include "platform/gui/export.h"

#include <QDialog>

#include <cstddef>
#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace znl {

class ZNL_GUI_API DialogFrame : public QDialog {
protected:
    /// A fixed-size dialog of `width` × `height` dialog units in the font 8 "MS Sans Serif".
    DialogFrame(QWidget* parent, const char* objectName, const char* caption, int width, int height);

    /// A rectangle given in dialog units.
    QRect dialogRect(int x, int y, int width, int height) const { return units_.rect(x, y, width, height); }

    QGroupBox* addGroup(const char* title, const QRect& rect);
    /// A label; `number` names the texts that the dialog changes, null the fixed ones. Plain text,
    /// so that a file name such as "<b>.h" is no markup.
    QLabel* addLabel(const char* number, const std::string& text, const QRect& rect);
    QPushButton* addButton(const char* number, const char* text, const QRect& rect);
    QCheckBox* addCheckBox(const char* number, const char* text, const QRect& rect, bool checked);
    QRadioButton* addRadio(const char* number, const char* text, const QRect& rect, bool checked);
    /// A one-line edit holding `value`, which takes at most `limit` − 1 characters (`limit` counts
    /// the terminating NUL of the setting's buffer, like `kMaxPath`). A longer value that another
    /// program stored is shown whole, so that OK cannot cut it; `editText` refuses it then.
    QLineEdit* addEdit(const char* number, const QRect& rect, const std::string& value, std::size_t limit);
    /// The bytes of an edit made by `addEdit`: the value it was given while its text is unchanged
    /// (bytes that are no text of the local encoding survive an OK that changed nothing), else the
    /// text in the local encoding.
    static std::string editText(const QLineEdit& edit);
    /// False, with the error box and the edit's text selected, when `editText` does not fit the
    /// edit's limit (a character may take several bytes).
    bool fitsItsLimit(QLineEdit& edit);
    /// OK ("1", the default button, runs `accept`) and Cancel ("2") side by side at `top`.
    void addOkCancel(int okLeft, int cancelLeft, int top) { addOkCancel(okLeft, top, cancelLeft, top); }
    void addOkCancel(int okLeft, int okTop, int cancelLeft, int cancelTop);

    /// The edit's text as a 16-bit unsigned number (blanks around it allowed, no sign), or none.
    static std::optional<int> unsignedNumber(const QLineEdit& edit);
    /// Gives `edit` the focus with its whole text selected, for the user to correct it.
    static void selectForCorrection(QLineEdit& edit);

    /// True when every write of an OK succeeded; else shows the error that the profile file cannot
    /// be written, and the dialog stays open so that the user may retry or cancel.
    bool written(bool succeeded, const std::string& profile);

private:
    DialogUnits units_;
};

/// True when `succeeded`; else shows the error that the profile file cannot be written.
ZNL_GUI_API bool reportProfileWrite(bool succeeded, const std::string& profile, QWidget* owner);

/// The error shown when a text does not fit its setting (limit − 1 bytes).
inline constexpr const char* kTextTooLongText = "The text is too long (at most %zu characters):\n%s";

} // namespace znl
