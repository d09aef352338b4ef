// The shared frame of the library's dialogs.
#include "predefines/dialog_frame.h"

#include "platform/core/message_boxes.h"
#include "platform/core/private_profile.h"

#include <QFont>
#include <QGroupBox>
#include <QPushButton>

namespace znl::predefines {

namespace {
// Gives the dialogs a common font, fixed size, buttons and write-error message. The constructor
// sets the font and units, after which derived dialogs add their controls at given rectangles.
// Their accept step can pass a write's outcome through the error check to decide whether to close.
constexpr const char* kCannotWriteText = "Cannot write to file [%s].";
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
} // namespace

DialogFrame::DialogFrame(QWidget* parent, const char* objectName, const char* caption, int width, int height)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(caption));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The font has to be set first, since the units are built from it.
    units_ = DialogUnits(font());
    setFixedSize(dialogRect(0, 0, width, height).size());
}

QGroupBox* DialogFrame::addGroup(const char* title, const QRect& rect) {
    auto* group = new QGroupBox(QString::fromLatin1(title), this);
    group->setGeometry(rect);
    return group;
}

QPushButton* DialogFrame::addButton(const char* number, const char* text, const QRect& rect) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::fromLatin1(number));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take Enter from OK.
    button->setAutoDefault(false);
    button->setGeometry(rect);
    return button;
}

void DialogFrame::addOkCancel(int okLeft, int cancelLeft, int top) {
    QPushButton* ok = addButton("1", "OK", dialogRect(okLeft, top, kButtonWidth, kButtonHeight));
    QPushButton* cancel = addButton("2", "Cancel", dialogRect(cancelLeft, top, kButtonWidth, kButtonHeight));
    ok->setDefault(true);
    // accept is virtual, so a click reaches the derived dialog's override.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool DialogFrame::written(bool succeeded, const std::string& profile) {
    // The message falls back to the profile name as given when no path results.
    if (!succeeded)
        showError(format(kCannotWriteText, privateProfilePath(profile.c_str()).value_or(profile).c_str()), this);
    return succeeded;
}

} // namespace znl::predefines
