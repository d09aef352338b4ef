// Conversions between the system's byte texts and Qt strings.
#pragma once

#include "platform/gui/export.h"

#include <QFile>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace znl {

/// Texts and paths are bytes in the local encoding, the same one the file system uses, so that a
/// path named in a message reads as it does in a file dialog.
inline QString toQString(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

inline std::string fromQString(const QString& text) { return QFile::encodeName(text).toStdString(); }

/// Document text is shown in Windows-1252 (file contents are bytes, never transcoded): each byte
/// is one character; the five bytes that code page leaves undefined keep their C1 code points.
ZNL_GUI_API QString fromWindows1252(std::string_view bytes);
/// The bytes of `text` in Windows-1252, or none when a character has no byte there.
ZNL_GUI_API std::optional<std::string> toWindows1252(const QString& text);

} // namespace znl
