// The stored forms of booleans, integers, texts and colours.
#include "settings/profile_values.h"

#include "platform/core/message_boxes.h"
#include "platform/core/private_profile.h"

#include <cctype>

namespace znl::profile_values {

namespace {

constexpr const char* kColorSection = "COLOR";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// Readers trim a value and drop one pair of surrounding quotes; a text that would lose bytes that
/// way is written inside quotes, so that it reads back exactly as it was set.
std::string storedText(const std::string& value) {
    const bool changedByReaders =
        !value.empty() && (isBlank(value.front()) || isBlank(value.back()) ||
                           (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
    return changedByReaders ? "\"" + value + "\"" : value;
}

/// One "%d" of a colour: blanks, an optional sign and digits; none outside 0-255.
std::optional<int> colorComponent(std::string_view& text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    int value = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        if (value <= 255)
            value = value * 10 + (text.front() - '0');
        text.remove_prefix(1);
    }
    if (negative && value != 0)
        return std::nullopt;
    return value <= 255 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

bool fits(const std::string& text, std::size_t limit) {
    return text.size() < limit && text.find('\0') == std::string::npos;
}

bool read(const std::string& file, const BoolKey& key) {
    const std::string value =
        getPrivateProfileString(key.section, key.name, key.fallback ? "T" : "F", file.c_str());
    // T and F are what is written; a value written by hand or by another tool as 1, true, yes
    // or on means on as well.
    if (value.empty())
        return false;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(value.front())));
    if (first == 'T' || first == '1' || first == 'Y')
        return true;
    return value.size() == 2 && first == 'O' && std::toupper(static_cast<unsigned char>(value[1])) == 'N';
}

bool write(const std::string& file, const BoolKey& key, bool value) {
    return writePrivateProfileString(key.section, key.name, value ? "T" : "F", file.c_str());
}

int read(const std::string& file, const IntKey& key) {
    return getPrivateProfileInt(key.section, key.name, key.fallback, file.c_str());
}

bool write(const std::string& file, const IntKey& key, int value) {
    return writePrivateProfileString(key.section, key.name, format("%d", value).c_str(), file.c_str());
}

std::string read(const std::string& file, const TextKey& key) {
    std::string value = getPrivateProfileString(key.section, key.name, "", file.c_str());
    return value.size() < key.limit ? value : std::string();
}

bool write(const std::string& file, const TextKey& key, const std::string& value) {
    if (!fits(value, key.limit))
        return false;
    return writePrivateProfileString(key.section, key.name, storedText(value).c_str(), file.c_str());
}

std::optional<ColorRef> parseColor(std::string_view text) {
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (text.empty() || text.front() != ',')
                return std::nullopt;
            text.remove_prefix(1);
        }
        const auto part = colorComponent(text);
        if (!part)
            return std::nullopt;
        parts[i] = *part;
    }
    return rgb(parts[0], parts[1], parts[2]);
}

ColorRef read(const std::string& file, const ColorKey& key) {
    const std::string value = getPrivateProfileString(kColorSection, key.name, "", file.c_str());
    // Colours are read through a 24-byte buffer, so a longer value is not a colour.
    if (value.size() >= 24)
        return key.fallback;
    return parseColor(value).value_or(key.fallback);
}

bool write(const std::string& file, const ColorKey& key, ColorRef value) {
    const std::string text = format("%d,%d,%d", redOf(value), greenOf(value), blueOf(value));
    return writePrivateProfileString(kColorSection, key.name, text.c_str(), file.c_str());
}

} // namespace znl::profile_values
