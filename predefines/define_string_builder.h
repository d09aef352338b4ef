// A define string under construction: entries joined by ';'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace znl::predefines {

/// The longest define string: the 2048-byte result buffer less its terminating NUL.
inline constexpr std::size_t kMaxDefineString = 2047;

class DefineString {
public:
    /// Appends `entry` (which may itself hold several ';'-separated entries) after a ';'. The text
    /// may grow past `kMaxDefineString`: the library refuses such a string as a whole rather than
    /// lose entries unseen (predefines/library.cpp).
    void add(std::string_view entry);

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace znl::predefines
