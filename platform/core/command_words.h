// Splitting a command into the words of an argument vector, as a shell would but without one.
#pragma once

#include "platform/core/export.h"

#include <optional>
#include <string>
#include <vector>

namespace znl {

/// Blanks and tabs separate words; single quotes keep everything up to the next single quote,
/// double quotes keep everything but a backslash before '"' or '\'; outside quotes a backslash
/// makes the next character literal. Nothing is expanded: no variables, globs or redirections.
/// None for an unclosed quote or a trailing backslash.
ZNL_PLATFORM_API std::optional<std::vector<std::string>> splitCommandWords(const std::string& command);

/// `word` in single quotes (a quote inside as `'\''`), so that splitting gives it back whole.
ZNL_PLATFORM_API std::string quotedCommandWord(const std::string& word);

} // namespace znl
