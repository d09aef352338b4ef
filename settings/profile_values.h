// How each kind of setting is stored in a profile file: booleans, integers, texts and colours.
#pragma once

#include "settings/profile.h"

#include <optional>
#include <string>
#include <string_view>

namespace znl::profile_values {

struct BoolKey {
    const char* section;
    const char* name;
    bool fallback;
};

struct IntKey {
    const char* section;
    const char* name;
    int fallback;
};

/// A text key with its buffer limit, terminating NUL included; the default is "".
struct TextKey {
    const char* section;
    const char* name;
    std::size_t limit;
};

/// A key of the COLOR section.
struct ColorKey {
    const char* name;
    ColorRef fallback;
};

/// Whether a text fits a buffer of `limit` bytes (terminating NUL included) and holds no NUL.
bool fits(const std::string& text, std::size_t limit);

/// "T" is true; any other text, "True" aside as its first letter is "T", is false.
bool read(const std::string& file, const BoolKey& key);
bool write(const std::string& file, const BoolKey& key, bool value);

int read(const std::string& file, const IntKey& key);
bool write(const std::string& file, const IntKey& key, int value);

/// A stored text that does not fit the key's limit reads as the default, never as a cut piece.
std::string read(const std::string& file, const TextKey& key);
/// Refuses a text that does not fit the key's limit or holds a NUL.
bool write(const std::string& file, const TextKey& key, const std::string& value);

ColorRef read(const std::string& file, const ColorKey& key);
bool write(const std::string& file, const ColorKey& key, ColorRef value);

/// Three numbers 0-255 separated by commas, as "%d,%d,%d" reads them; none otherwise.
std::optional<ColorRef> parseColor(std::string_view text);

} // namespace znl::profile_values
