// Escaping bytes for JSON: UTF-8 kept, stray bytes through Windows-1252, controls as escapes.
#include "znlpp/json_text.h"

#include "znlpp/terminal_text.h"

#include <cstdint>

namespace znl::pp {

namespace {

void appendEscape(std::string& out, std::uint32_t codePoint) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[codePoint >> shift & 0xF];
}

} // namespace

void appendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            if (const std::size_t length = utf8SequenceLength(bytes.substr(i))) {
                out.append(bytes, i, length);
                i += length;
            } else {
                appendEscape(out, windows1252CodePoint(c));
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F)
                appendEscape(out, c);
            else
                out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

} // namespace znl::pp
