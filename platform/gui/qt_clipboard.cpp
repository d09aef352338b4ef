// Plain text on the Qt clipboard.
#include "platform/gui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include <array>

namespace znl {

namespace {
/// Windows-1252 at 0x80-0x9F; the five bytes it leaves undefined keep their C1 code points.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = QChar(code >= 0x80 && code < 0xA0 ? kHighControls[code - 0x80u] : char16_t{code});
    }
    return text;
}
} // namespace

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
