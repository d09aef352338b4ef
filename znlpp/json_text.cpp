// JSON string literals through nlohmann-json's serializer, which escapes what JSON requires; only
// the choice of what else is shown as an escape is made here.
#include "znlpp/json_text.h"

#include "znlpp/terminal_text.h"

#include <nlohmann/json.hpp>

namespace znl::pp {

namespace {

/// Appends `utf8` escaped for a JSON string, without quotes; with `asciiOnly` every character
/// beyond ASCII (and DEL) as a `\u` escape too.
void appendEscaped(std::string& out, std::string_view utf8, bool asciiOnly) {
    const std::string literal = nlohmann::json(utf8).dump(-1, ' ', asciiOnly);
    out.append(literal, 1, literal.size() - 2);
}

} // namespace

void appendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    std::size_t kept = 0; // start of the run of UTF-8 that stays as it is
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = c < 0x80 ? 1 : utf8SequenceLength(bytes.substr(i));
        if (length > 0 && c != 0x7F) {
            i += length;
            continue;
        }
        // A byte that is no UTF-8 reads as its Windows-1252 character, shown as an escape so that
        // the reader can tell it from the same character in UTF-8; DEL is shown as one as well.
        appendEscaped(out, bytes.substr(kept, i - kept), false);
        appendEscaped(out, terminalText(bytes.substr(i, 1)), true);
        kept = ++i;
    }
    appendEscaped(out, bytes.substr(kept), false);
    out += '"';
}

} // namespace znl::pp
