// A define string under construction: entries joined by ';' within the result buffer's room.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace znl::predefines {

/// The longest define string: the 2048-byte result buffer less its terminating NUL.
inline constexpr std::size_t kMaxDefineString = 2047;

class DefineString {
public:
    /// Appends `entry` (which may itself hold several ';'-separated entries) after a ';'. An entry
    /// that would make the text longer than `kMaxDefineString` is left out whole, never cut, so a
    /// later, shorter entry may still fit.
    void add(std::string_view entry);

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace znl::predefines
