// Reading a JSON document whole, such as a compilation database, through nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace znl {

using Json = nlohmann::json;

/// How deeply arrays and objects may nest; a document that goes deeper is refused rather than read.
inline constexpr int kMaxJsonNesting = 200;

/// Reads `text` as one JSON document (RFC 8259, strings in UTF-8). None with `*error` set to
/// "line N, column M: what" (or "line N: nested too deeply") when it is not one. Never throws:
/// whatever the bytes, the answer is a document or a message.
std::optional<Json> readJson(std::string_view text, std::string* error);

/// The string member `name` of `value`, or null when `value` is no object, has no such member or
/// the member is no string.
const std::string* jsonString(const Json& value, const char* name);

} // namespace znl
