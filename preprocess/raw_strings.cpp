// Recognising the opening and the close of C++ raw string literals.
#include "preprocess/raw_strings.h"

#include "text/comments_and_literals.h"

#include <cstring>

namespace znl {
namespace {

// Compilers take `$` and the bytes of UTF-8 sequences into identifiers.
bool identifierByte(char c) { return isIdentifierChar(c) || c == '$' || static_cast<unsigned char>(c) >= 0x80; }

} // namespace

std::size_t rawDelimiterLength(std::string_view text) {
    // The bound includes index 16, so a delimiter of the full 16 characters still finds its `(`
    // just after it.
    for (std::size_t i = 0; i < text.size() && i <= RawDelimiter::kMaxLength; ++i) {
        const char c = text[i];
        if (c == '(')
            return i;
        if (c == ')' || c == '\\' || c == '"' || isBlank(c))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

bool mayHoldRawString(const char* text) {
    // The test `quote > text` keeps `quote[-1]` from reading before the text when it begins with a
    // quote.
    for (const char* quote = std::strchr(text, '"'); quote; quote = std::strchr(quote + 1, '"'))
        if (quote > text && quote[-1] == 'R')
            return true;
    return false;
}

const char* rawStringBody(const char* line, const char* r, RawDelimiter* delimiter) {
    if (r[1] != '"')
        return nullptr;
    const char* start = r;
    // `u8` is tried first because its `8` is an identifier character, which the check on
    // `start[-1]` would reject.
    if (r - line >= 2 && r[-2] == 'u' && r[-1] == '8')
        start = r - 2;
    else if (r > line && (r[-1] == 'u' || r[-1] == 'U' || r[-1] == 'L'))
        start = r - 1;
    if (start > line && identifierByte(start[-1]))
        return nullptr;
    const char* quote = r + 1;
    // The scan stops at the NUL or after 17 characters, enough for the longest delimiter and its
    // `(`.
    const std::size_t length = rawDelimiterLength(std::string_view(quote + 1, strnlen(quote + 1, RawDelimiter::kMaxLength + 1)));
    if (length == std::string_view::npos)
        return nullptr;
    std::memcpy(delimiter->text, quote + 1, length);
    delimiter->length = static_cast<std::uint8_t>(length);
    // Skips the quote, the delimiter and the `(`: for `R"ab(x` the length is 2 and the result is
    // `r + 5`, the `x`.
    return quote + 1 + length + 1;
}

const char* rawStringClose(const char* text, const RawDelimiter& delimiter) {
    for (const char* close = std::strchr(text, ')'); close; close = std::strchr(close + 1, ')')) {
        // A NUL in the text fails the comparison, so the character after the delimiter is read
        // only once the whole delimiter has matched.
        if (std::strncmp(close + 1, delimiter.text, delimiter.length) == 0 && close[1 + delimiter.length] == '"')
            return close + 2 + delimiter.length;
    }
    return nullptr;
}

} // namespace znl
