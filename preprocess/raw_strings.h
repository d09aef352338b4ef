// C++ raw string literals, `R"delim( ... )delim"`: where one opens and where it closes. Inside
// one nothing is a comment, an escape or a line splice, and a line that it spans is no directive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace znl {

/// The delimiter of an open raw string: at most 16 characters.
struct RawDelimiter {
    static constexpr std::size_t kMaxLength = 16;
    char text[kMaxLength];
    std::uint8_t length = 0;

    std::string_view view() const { return {text, length}; }
};

/// The length of the delimiter of a raw string whose opening quote was just passed (`text` starts
/// after the `"`): the characters before its `(`, none of them a blank, `(`, `)` or `\`. npos when
/// no `(` comes within 16 such characters, so that the quote opens no raw string.
std::size_t rawDelimiterLength(std::string_view text);

/// Whether `text` holds an `R"` at all, which every raw string starts with: most lines do not, and
/// are then read without looking for one.
bool mayHoldRawString(const char* text);

/// With `r` at an `R` of `line` (a NUL-terminated text that `r` lies in): when the `R`, with the
/// prefix `u8`, `u`, `U` or `L` that may stand before it, starts a raw string, the position after
/// its `(`, with its delimiter in `*delimiter`; else null. An identifier that merely ends in `R`
/// before a quote (`FOOR"x"`) starts none.
const char* rawStringBody(const char* line, const char* r, RawDelimiter* delimiter);

/// The position after the `)delim"` that closes the raw string in `text`, or null when `text`
/// (NUL-terminated) does not close it.
const char* rawStringClose(const char* text, const RawDelimiter& delimiter);

} // namespace znl
