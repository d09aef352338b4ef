// Files that are no regular file (a FIFO, a socket) and one larger than any machine's memory, for
// the tests of readers that must refuse them at once.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace znl::testing {

/// Makes a FIFO at `path` and returns the path.
std::string makeFifo(const std::string& path);
/// Makes a Unix socket file at `path` (nothing listens on it) and returns the path.
std::string makeSocketFile(const std::string& path);
/// Makes a sparse file of `size` bytes at `path` (no disk space used) and returns the path.
std::string makeSparseFile(const std::string& path, off_t size);

struct UnusualFile {
    const char* kind;
    std::string path;
};
/// A directory, a FIFO, /dev/zero and a socket, made in `directory`.
std::vector<UnusualFile> unusualFiles(const std::string& directory);

} // namespace znl::testing
