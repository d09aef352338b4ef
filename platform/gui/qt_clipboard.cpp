// Plain text on the Qt clipboard.
#include "platform/gui/qt_clipboard.h"

#include "platform/gui/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace znl {

QtClipboard::QtClipboard() : previous_(installClipboard(this)) {}

QtClipboard::~QtClipboard() { installClipboard(previous_); }

bool QtClipboard::setText(std::string_view text) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString shown = fromWindows1252(text);
    clipboard->setText(shown, QClipboard::Clipboard);
    // Qt reports no failure of its own; a clipboard that did not take the text still shows
    // whatever it held before.
    return clipboard->text(QClipboard::Clipboard) == shown;
}

} // namespace znl
