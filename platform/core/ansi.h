// The "ANSI" character set: Windows-1252 case mapping and the identity ANSI<->OEM conversions.
#pragma once

#include "platform/core/export.h"

#include <cstddef>
#include <string_view>

namespace znl {

/// Upper case of one byte by Windows-1252 (a-z, the accented letters, š œ ž ÿ).
ZNL_PLATFORM_API unsigned char ansiUpperChar(unsigned char c);
ZNL_PLATFORM_API unsigned char ansiLowerChar(unsigned char c);

/// Converts a NUL-terminated text in place and returns it.
ZNL_PLATFORM_API char* AnsiUpper(char* text);
ZNL_PLATFORM_API char* AnsiLower(char* text);
/// Converts `length` bytes in place (NULs included) and returns `length`.
ZNL_PLATFORM_API std::size_t AnsiUpperBuff(char* text, std::size_t length);
ZNL_PLATFORM_API std::size_t AnsiLowerBuff(char* text, std::size_t length);

/// Equality without regard to ASCII case (A-Z only, whatever the locale), as names of profile
/// keys and programs compare.
ZNL_PLATFORM_API bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

/// The file system takes bytes, so both directions copy unchanged; `to` may equal `from`.
ZNL_PLATFORM_API void AnsiToOem(const char* from, char* to);
ZNL_PLATFORM_API void OemToAnsi(const char* from, char* to);

} // namespace znl
