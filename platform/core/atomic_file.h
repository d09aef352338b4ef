// Replacing a file so that a failure at any point leaves the old file whole.
#pragma once

#include "platform/core/export.h"

#include <cstddef>
#include <string>

namespace znl {

/// Writes to a temporary file in the target's directory and renames it over the target on `commit`,
/// keeping the target's owner, group and permission bits (a new file gets 0666 less the umask).
/// A writer destroyed without a successful commit removes its temporary file and leaves the target
/// untouched; one that dies (`kill -9`) leaves a record that the next `removeStaleTemporaries`
/// finds.
///
/// A symbolic link is written through (the file it points to is replaced, the link stays). A
/// target that exists but is no regular file (a device, a FIFO, a directory) is never replaced.
/// A file with several hard links is written in place, so that every name keeps seeing it, after a
/// copy of the old bytes is made beside it as NAME~ (kept when the write in place fails).
class ZNL_PLATFORM_API AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Creates the temporary file; false when the directory cannot take it or the target is no
    /// regular file.
    [[nodiscard]] bool begin();
    /// Buffers bytes; a failure is remembered and makes `commit` fail.
    void write(const char* bytes, std::size_t length);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    /// Flushes, syncs and renames over the target (or writes it in place); false when any step failed.
    [[nodiscard]] bool commit();

    /// Test hook: the next commit fails at its rename, as on a full or read-only file system.
    static void failNextRename();

private:
    [[nodiscard]] bool flush();
    [[nodiscard]] bool writeInPlace();
    void forgetRecord();

    std::string target_;
    std::string temporary_;
    std::string record_;
    int fd_ = -1;
    bool failed_ = false;
    bool inPlace_ = false;
    std::string buffer_;
};

/// Removes the temporary files of saves that died before they ended (their process is gone), as
/// their records in $XDG_STATE_HOME/zanola/saving (default ~/.local/state) name them; the number
/// removed. A program calls it once when it starts.
ZNL_PLATFORM_API std::size_t removeStaleTemporaries();

} // namespace znl
