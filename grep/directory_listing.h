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

/// What one reading of a directory gives the walk, each list in name order.
struct DirectoryContents {
    /// The names the mask names that may be files: entries known to be directories are left out,
    /// whether the rest are regular files is told when each is opened.
    std::vector<std::string> files;
    /// The subdirectories the walk goes into: no hidden ones (a name starting with '.'), no
    /// read-only ones, and no symbolic links, so that a link can never lead the walk round in a
    /// loop. A read-only one that this user may not read is kept, so that the walk reports it.
    std::vector<std::string> subdirectories;
    int error = 0; ///< the errno when the directory could not be read; the lists hold what came before
};

DirectoryContents readDirectory(const std::string& directory, std::string_view mask);

/// Marked read-only: no write bit at all. Judging by what this user may write would pass over every
/// system directory (/usr/include/sys is 0755 and root's) for an ordinary user; the bits decide, not
/// access(), so that a directory marked read-only is passed over for root as well.
bool isReadOnly(const struct stat& info);

} // namespace znl::grep
