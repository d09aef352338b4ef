// Integer and character constants of full-mode conditions, read as gcc reads them on a 64-bit
// Linux target.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace znl {

struct ConditionConstant {
    std::uintmax_t bits = 0;
    bool isUnsigned = false;
    /// Set when the token is no integer constant; then the other fields mean nothing.
    std::string error;
};

/// A pp-number: decimal, octal, `0x` hexadecimal or `0b` binary digits, the suffixes `u`, `l`,
/// `ll`, and in C++ digit separators (`1'000`) and `z`. A decimal constant too large for intmax_t
/// is unsigned, as a hexadecimal or octal one is; floating constants are refused.
ConditionConstant readIntegerConstant(std::string_view token, bool cplusplus);

/// A character constant with its prefix: plain and `u8` (from a `char` that is signed when
/// `charIsSigned`), `u` and `U` (unsigned, 16 and 32 bits), `L` (signed 32 bits); every simple,
/// octal, hexadecimal and universal escape, and multi-character constants as gcc packs them (a
/// `u` or `U` one is refused in C++).
ConditionConstant readCharacterConstant(std::string_view token, bool charIsSigned, bool cplusplus);

} // namespace znl
