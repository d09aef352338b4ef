// Listing one directory for the walk: the files a mask names, and the subdirectories it enters.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace znl::grep {

/// A file mask of `*` (any run of characters) and `?` (any one character), matched exactly as the
/// file system spells names. A mask ending in ".*" also names files without an extension, so
/// `*.*` names every file.
bool maskMatches(std::string_view mask, std::string_view name);

/// The names in `directory` that may be files named by `mask`, in name order. Entries already
/// known to be directories are left out; whether the rest are regular files is tested when each
/// is opened. Empty when the directory cannot be read.
std::vector<std::string> listFiles(const std::string& directory, std::string_view mask);

/// The subdirectories of `directory` that the walk goes into, in name order: no hidden ones (a
/// name starting with '.'), no read-only ones, and no symbolic links, so that a link can never
/// lead the walk round in a loop.
std::vector<std::string> listSubdirectories(const std::string& directory);

/// Marked read-only: no write bit at all. Judging by what this user may write would pass over every
/// system directory (/usr/include/sys is 0755 and root's) for an ordinary user; the bits decide, not
/// access(), so that a directory marked read-only is passed over for root as well.
bool isReadOnly(const struct stat& info);

} // namespace znl::grep
