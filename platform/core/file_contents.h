// Reading a file's bytes whole, as loading a document, a database, a cache entry and a profile do.
// Only regular files are read: a FIFO would block the reader in open() for ever, a device such as
// /dev/zero never ends, and neither is a text a user means to open.
#pragma once

#include "platform/core/export.h"

#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

namespace znl {

/// What tells one file from another, and one state of it from the next: taken when a file is
/// read, compared before it is written over.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    struct timespec modified {};

    bool known() const { return size >= 0; }
    bool sameFile(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const FileIdentity& other) const {
        return sameFile(other) && size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

/// The identity of the file `path` names now (its links followed), or an unknown one.
ZNL_PLATFORM_API FileIdentity fileIdentity(const std::string& path);

enum class ReadProblem {
    None,
    CannotOpen, ///< missing, not permitted: `error` tells
    NotRegular, ///< a directory, FIFO, socket or device
    TooLarge,   ///< more than this machine's memory can hold
    ReadFailed, ///< an error while reading: `error` tells
};

struct ZNL_PLATFORM_API FileRead {
    std::optional<std::string> bytes; ///< the whole file, when `problem` is None
    ReadProblem problem = ReadProblem::None;
    int error = 0;         ///< the errno of CannotOpen and ReadFailed
    FileIdentity identity; ///< of the file that was read

    /// "PATH is not a regular file", "PATH is too large to read (N bytes)", "PATH: No such file
    /// or directory"; empty when the file was read.
    std::string message(const std::string& path) const;
};

/// Reads the regular file at `path` whole. It is opened without blocking and checked with fstat
/// before a byte is read, so a FIFO, a device, a socket or a directory ends at once.
[[nodiscard]] ZNL_PLATFORM_API FileRead readRegularFile(const std::string& path);

/// Whether `path` could be read so (`readRegularFile`), without reading it: `bytes` stays empty.
[[nodiscard]] ZNL_PLATFORM_API FileRead checkRegularFile(const std::string& path);

/// Everything `fd` still has to give (from its current offset), or none on a read error or when
/// it would not fit in memory.
[[nodiscard]] ZNL_PLATFORM_API std::optional<std::string> readAll(int fd);

/// The bytes of the regular file at `path`, or none when it cannot be read (`readRegularFile`).
[[nodiscard]] ZNL_PLATFORM_API std::optional<std::string> readFileContents(const std::string& path);

} // namespace znl
