// Path helpers under POSIX rules: '/' separates, a leading '/' makes a path absolute, case is kept.
#pragma once

#include "platform/core/export.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace znl {

/// Every buffer that holds a path, or a list of paths, holds this many bytes.
inline constexpr std::size_t kMaxPath = 4096;

/// The absolute, normalised form of `path` resolved against the current directory; existing
/// leading parts have their symbolic links resolved, the rest need not exist. None when the
/// current directory cannot be read or the result would not fit `kMaxPath`.
ZNL_PLATFORM_API std::optional<std::string> fullPath(std::string_view path);

/// The directory of the running program's file, without a trailing '/'; "" when it cannot be read.
ZNL_PLATFORM_API std::string programDirectory();

/// The part after the last '/', or the whole path without one.
ZNL_PLATFORM_API std::string_view fileNamePart(std::string_view path);
/// The part up to and including the last '/', or "" without one.
ZNL_PLATFORM_API std::string_view directoryPart(std::string_view path);
/// The extension of the file name part from its last '.', or "" without one.
ZNL_PLATFORM_API std::string_view extensionPart(std::string_view path);
/// The file name part without its extension.
ZNL_PLATFORM_API std::string_view namePart(std::string_view path);

/// The title form of a path: the path itself up to 32 characters, otherwise its first 10
/// characters, " ... " and its last 16.
ZNL_PLATFORM_API std::string displayName(std::string_view path);

/// Appends '/' to a non-empty path that does not end with one.
ZNL_PLATFORM_API void appendSeparator(std::string& path);
/// Drops a trailing '/' unless it is the root directory itself.
ZNL_PLATFORM_API void dropTrailingSeparator(std::string& path);
/// Joins a directory and a name with exactly one '/' between them.
ZNL_PLATFORM_API std::string joinPath(std::string_view directory, std::string_view name);

} // namespace znl
