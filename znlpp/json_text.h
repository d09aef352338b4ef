// JSON string literals of arbitrary bytes.
#pragma once

#include <string>
#include <string_view>

namespace znl::pp {

/// Appends `bytes` as a JSON string literal, quotes included. Valid UTF-8 sequences stay as they
/// are; every other byte is read as Windows-1252, the character set in which the viewer shows it,
/// and written as a `\u` escape. Control characters, DEL, '"' and '\' are escaped, so the result
/// is valid JSON (and valid UTF-8) whatever the input.
void appendJsonString(std::string& out, std::string_view bytes);

} // namespace znl::pp
