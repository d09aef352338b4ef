// Bytes of the engine, in Windows-1252 where they are not UTF-8, as UTF-8 for terminals and files.
#include "znlpp/terminal_text.h"

namespace znl::pp {

namespace {

/// Windows-1252 0x80-0x9F; its five unassigned bytes keep their C1 control code points.
constexpr std::uint32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

// `bytes` must not be empty: its first byte is read before the size is looked at.
std::size_t utf8SequenceLength(std::string_view bytes) {
    // The cast keeps bytes from 0x80 up positive where plain `char` is signed; otherwise the range
    // tests below would not match them.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // 0xE0 followed by less than 0xA0 would spell a value below U+0800, which fits two bytes;
        // 0xED followed by more than 0x9F would spell a surrogate, from U+D800.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same narrowing at four bytes: less than 0x90 after 0xF0 stays below U+10000, and
        // more than 0x8F after 0xF4 passes U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The size test has to come first, as `byte(1)` would otherwise read past the end of a
    // sequence cut short.
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

std::uint32_t windows1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

std::string terminalText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = utf8SequenceLength(bytes.substr(i))) {
            out.append(bytes, i, length);
            i += length;
        } else {
            const std::uint32_t code = windows1252CodePoint(c);
            // Two or three bytes are enough, since the table's largest value is 0x2122. 0xE9
            // becomes C3 A9; 0x80 maps to 0x20AC and becomes E2 82 AC.
            if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            // Just one byte is consumed, so the next is tried as a new start: E2 41 gives "â" and
            // then "A".
            ++i;
        }
    }
    return out;
}

} // namespace znl::pp
