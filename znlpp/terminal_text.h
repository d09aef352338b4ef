// Text for terminals and files: the engine's bytes, UTF-8 where they are, Windows-1252 elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace znl::pp {

/// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when there is none
/// (stray continuation bytes, overlong forms, surrogates, code points above U+10FFFF).
std::size_t utf8SequenceLength(std::string_view bytes);

/// The code point of a Windows-1252 byte; its five unassigned bytes keep their C1 code points.
std::uint32_t windows1252CodePoint(unsigned char byte);

/// `bytes` as UTF-8: valid UTF-8 sequences stay, every other byte is read as Windows-1252, the
/// character set of the engine's texts (the error marker 0xBF becomes "¿").
std::string terminalText(std::string_view bytes);

} // namespace znl::pp
