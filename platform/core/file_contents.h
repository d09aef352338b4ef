// Reading a file's bytes whole, as loading a document and reading a profile both do.
#pragma once

#include "platform/core/export.h"

#include <optional>
#include <string>

namespace znl {

/// Everything `fd` still has to give (from its current offset), or none on a read error.
ZNL_PLATFORM_API std::optional<std::string> readAll(int fd);

/// The bytes of the file at `path`, or none when it cannot be opened or read, or is a directory.
ZNL_PLATFORM_API std::optional<std::string> readFileContents(const std::string& path);

} // namespace znl
