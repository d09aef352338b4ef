// Keys of the search bar's fields: the history, Enter, Tab between fields and Escape to the view.
#include "viewer/search/history_edit.h"

#include "platform/core/ui.h"
#include "platform/gui/qt_text.h"

#include <QFontDatabase>
#include <QKeyEvent>

namespace znl {

namespace {
// Turns the keys of the search bar's fields into signals, leaving the action to the connected
// slots. HistoryEdit answers Up and Down itself from its history, while LineNumberBox passes them
// on and tracks whether it is being edited. Both refuse Qt's own focus change on Tab, which is why
// Tab and Shift+Tab reach their keyPressEvent().
void useFixedFont(QLineEdit& edit) { edit.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)); }
} // namespace

HistoryEdit::HistoryEdit(const char* objectName, QWidget* parent) : QLineEdit(parent) {
    setObjectName(QString::fromLatin1(objectName));
    useFixedFont(*this);
}

void HistoryEdit::remember() {
    // Text that has no Windows-1252 form is left out of the history.
    if (const auto text = bytes())
        history_.add(*text);
}

std::optional<std::string> HistoryEdit::bytes() const {
    const QString shown = text();
    // A failed conversion is kept as well, as an empty `bytes`, so unchanged text is not converted
    // again in either case.
    if (!conversion_ || conversion_->text != shown)
        conversion_ = Conversion{shown, toWindows1252(shown)};
    return conversion_->bytes;
}

void HistoryEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: emit entered(); return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const auto shown = event->key() == Qt::Key_Up ? history_.older() : history_.newer();
        if (!shown) {
            ui().beep();
            return;
        }
        setText(fromWindows1252(*shown));
        // Selected as a whole, so that typing replaces the recalled text.
        selectAll();
        return;
    }
    case Qt::Key_Tab: emit tabbed(true); return;
    case Qt::Key_Backtab: emit tabbed(false); return;
    case Qt::Key_Escape: emit escaped(); return;
    default: QLineEdit::keyPressEvent(event);
    }
}

LineNumberBox::LineNumberBox(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("400"));
    useFixedFont(*this);
}

void LineNumberBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: emit entered(); return;
    case Qt::Key_Up: emit browsed(true); return;
    case Qt::Key_Down: emit browsed(false); return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: ui().beep(); return;
    case Qt::Key_Escape: emit escaped(); return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void LineNumberBox::focusInEvent(QFocusEvent* event) {
    editing_ = true;
    // Browsing back past the newest remembered number returns to this text.
    atFocus_ = text();
    QLineEdit::focusInEvent(event);
}

void LineNumberBox::focusOutEvent(QFocusEvent* event) {
    // Cleared before the signal, because SearchBar::currentLineChanged() leaves the box alone
    // while editing() is true.
    editing_ = false;
    QLineEdit::focusOutEvent(event);
    emit editingEnded();
}

} // namespace znl
