// The shared frame of the system's dialogs.
#include "platform/gui/dialog_frame.h"

#include "platform/core/message_boxes.h"
#include "platform/core/private_profile.h"
#include "platform/gui/qt_text.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace znl {

namespace {
// Lays out dialogs in font-based dialog units and carries setting values through edit controls.
// The constructor fixes the font and the units first, since callers size their controls through
// `dialogRect`; the add helpers then create children parented to the dialog, which Qt deletes with
// it. An edit carries its original bytes, the text shown for them and its byte limit as dynamic
// properties, so reading and checking it later needs no table beside it. Failures are reported in
// an error box and returned as false, leaving the dialog open.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
// Where an edit made by `addEdit` keeps what it was given.
constexpr const char* kGivenBytes = "znlGivenBytes";
constexpr const char* kGivenText = "znlGivenText";
constexpr const char* kByteLimit = "znlByteLimit";

// A null `number` leaves the object name empty, so the control cannot be looked up by one.
void name(QWidget& widget, const char* number) {
    if (number)
        widget.setObjectName(QString::fromLatin1(number));
}

template <class Button>
Button* addCheckable(QWidget& parent, const char* number, const char* text, const QRect& rect, bool checked) {
    auto* button = new Button(QString::fromLatin1(text), &parent);
    name(*button, number);
    button->setGeometry(rect);
    button->setChecked(checked);
    return button;
}
} // namespace

DialogFrame::DialogFrame(QWidget* parent, const char* objectName, const char* caption, int width, int height)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(caption));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Must follow `setFont` and precede the first `dialogRect`: default-constructed units measure
    // zero, and every rectangle would collapse to nothing.
    units_ = DialogUnits(font());
    setFixedSize(dialogRect(0, 0, width, height).size());
}

QGroupBox* DialogFrame::addGroup(const char* title, const QRect& rect) {
    auto* group = new QGroupBox(QString::fromLatin1(title), this);
    group->setGeometry(rect);
    return group;
}

QLabel* DialogFrame::addLabel(const char* number, const std::string& text, const QRect& rect) {
    auto* label = new QLabel(toQString(text), this);
    name(*label, number);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rect);
    return label;
}

QPushButton* DialogFrame::addButton(const char* number, const char* text, const QRect& rect) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    name(*button, number);
    // Push buttons in a QDialog are auto-default, so a focused one would take Enter away from the
    // default button.
    button->setAutoDefault(false);
    button->setGeometry(rect);
    return button;
}

QCheckBox* DialogFrame::addCheckBox(const char* number, const char* text, const QRect& rect, bool checked) {
    return addCheckable<QCheckBox>(*this, number, text, rect, checked);
}

QRadioButton* DialogFrame::addRadio(const char* number, const char* text, const QRect& rect, bool checked) {
    return addCheckable<QRadioButton>(*this, number, text, rect, checked);
}

QLineEdit* DialogFrame::addEdit(const char* number, const QRect& rect, const std::string& value, std::size_t limit) {
    auto* edit = new QLineEdit(this);
    name(*edit, number);
    edit->setGeometry(rect);
    const QString shown = toQString(value);
    // The test for 0 keeps the unsigned subtraction from wrapping. With a limit of 260, a
    // 10-character value gives a maximum of 259, while a 300-character value raises it to 300.
    const auto characters = static_cast<qsizetype>(limit > 0 ? limit - 1 : 0);
    edit->setMaxLength(static_cast<int>(std::max(characters, shown.size())));
    // Set after the maximum length, because QLineEdit cuts text to the maximum in force.
    edit->setText(shown);
    edit->setProperty(kGivenBytes, QByteArray::fromStdString(value));
    edit->setProperty(kGivenText, shown);
    edit->setProperty(kByteLimit, static_cast<qulonglong>(limit));
    return edit;
}

std::string DialogFrame::editText(const QLineEdit& edit) {
    // Compares contents, not a modified flag: text changed and then typed back also returns the
    // original bytes.
    if (edit.text() == edit.property(kGivenText).toString())
        return edit.property(kGivenBytes).toByteArray().toStdString();
    return fromQString(edit.text());
}

bool DialogFrame::fitsItsLimit(QLineEdit& edit) {
    const auto limit = static_cast<std::size_t>(edit.property(kByteLimit).toULongLong());
    const std::string text = editText(edit);
    // A limit of 0 switches the check off. With 80, 79 bytes pass and 80 fail; 50 two-byte
    // characters pass the edit's own maximum but fail here with 100 bytes.
    if (limit == 0 || text.size() < limit)
        return true;
    showError(format(kTextTooLongText, limit - 1, text.c_str()), this);
    selectForCorrection(edit);
    return false;
}

void DialogFrame::addOkCancel(int okLeft, int okTop, int cancelLeft, int cancelTop) {
    QPushButton* ok = addButton("1", "OK", dialogRect(okLeft, okTop, kButtonWidth, kButtonHeight));
    QPushButton* cancel = addButton("2", "Cancel", dialogRect(cancelLeft, cancelTop, kButtonWidth, kButtonHeight));
    ok->setDefault(true);
    // `accept` is virtual, so a dialog that overrides it has its own version run by OK.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> DialogFrame::unsignedNumber(const QLineEdit& edit) {
    const QString text = edit.text().trimmed();
    bool isNumber = false;
    const uint number = text.toUInt(&isNumber);
    // `toUInt` takes a leading plus, so that is refused here; a minus, an empty text or other
    // characters already fail the conversion. " 80 " gives 80, "65536" gives none.
    if (!isNumber || text.startsWith(u'+') || number > 65535)
        return std::nullopt;
    return static_cast<int>(number);
}

void DialogFrame::selectForCorrection(QLineEdit& edit) {
    edit.selectAll();
    edit.setFocus(Qt::OtherFocusReason);
}

bool DialogFrame::written(bool succeeded, const std::string& profile) {
    return reportProfileWrite(succeeded, profile, this);
}

bool reportProfileWrite(bool succeeded, const std::string& profile, QWidget* owner) {
    // Names the resolved path of the profile, or the name as passed when no path comes back.
    if (!succeeded)
        showError(format(kCannotWriteFileText, privateProfilePath(profile.c_str()).value_or(profile).c_str()), owner);
    return succeeded;
}

} // namespace znl
