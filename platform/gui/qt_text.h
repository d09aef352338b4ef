// Conversions between the system's byte texts and Qt strings.
#pragma once

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace znl {

/// Texts and paths are bytes in the local encoding, the same one the file system uses, so that a
/// path named in a message reads as it does in a file dialog.
inline QString toQString(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

inline std::string fromQString(const QString& text) { return QFile::encodeName(text).toStdString(); }

} // namespace znl
