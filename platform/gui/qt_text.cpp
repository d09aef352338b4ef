// Windows-1252 bytes as Qt characters.
#include "platform/gui/qt_text.h"

#include <array>

namespace znl {

namespace {
/// Windows-1252 at 0x80-0x9F.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QString fromWindows1252(std::string_view bytes) {
    // The string starts at its final length with its characters unset, so the loop has to write
    // exactly one for each byte.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // Where plain char is signed, a byte such as 0xE9 would be negative and miss the range
        // test below.
        const auto code = static_cast<unsigned char>(byte);
        *out++ = QChar(code >= 0x80 && code < 0xA0 ? kHighControls[code - 0x80u] : char16_t{code});
    }
    return text;
}

std::optional<std::string> toWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes.push_back(static_cast<char>(code));
            continue;
        }
        // The index found is the byte's offset from 0x80: U+2122 sits at index 25 and becomes
        // 0x99.
        std::size_t high = 0;
        while (high < kHighControls.size() && kHighControls[high] != code)
            ++high;
        // One character without a byte discards the whole result. Surrogate halves end here too,
        // as does U+0080, whose place the euro sign holds.
        if (high == kHighControls.size())
            return std::nullopt;
        bytes.push_back(static_cast<char>(0x80 + high));
    }
    return bytes;
}

} // namespace znl
