// Replacing a file so that a failure at any point leaves the old file whole.
#pragma once

#include "platform/core/export.h"

#include <cstddef>
#include <string>

namespace znl {

/// Writes to a temporary file in the target's directory and renames it over the target on `commit`,
/// keeping the target's permission bits (a new file gets 0666 less the umask). A writer destroyed
/// without a successful commit removes its temporary file and leaves the target untouched.
class ZNL_PLATFORM_API AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Creates the temporary file; false when the directory cannot take it.
    bool begin();
    /// Buffers bytes; a failure is remembered and makes `commit` fail.
    void write(const char* bytes, std::size_t length);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    /// Flushes, syncs and renames over the target; false when any step failed.
    bool commit();

    /// Test hook: the next commit fails at its rename, as on a full or read-only file system.
    static void failNextRename();

private:
    bool flush();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool failed_ = false;
    std::string buffer_;
};

} // namespace znl
