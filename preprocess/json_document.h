// A small JSON reader for compilation databases: the whole document into a tree of values.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace znl {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;

/// One value: null, a boolean, a number (as written), a string (UTF-8), an array or an object.
struct JsonValue {
    struct Number {
        std::string text;
    };
    std::variant<std::monostate, bool, Number, std::string, JsonArray, JsonObject> value;

    const std::string* string() const { return std::get_if<std::string>(&value); }
    const JsonArray* array() const { return std::get_if<JsonArray>(&value); }
    const JsonObject* object() const { return std::get_if<JsonObject>(&value); }
    /// The member `name` of an object, or null.
    const JsonValue* member(std::string_view name) const;
};

/// Reads `text` as one JSON document (RFC 8259). None with `*error` set to "line N: what" when it
/// is not one; nesting deeper than 200 levels is refused rather than followed.
std::optional<JsonValue> readJson(std::string_view text, std::string* error);

} // namespace znl
