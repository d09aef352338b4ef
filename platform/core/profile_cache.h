// The profile files of this process as they were last read: one read per file, not one per key.
//
// A getter takes the cached bytes and never goes to the disk once its file has been read. Another
// program's change is seen at the next check: `checkAll` (a program calls it when it regains the
// user's focus) and every write (which reads its file under the lock anyway) look at the file's
// identity, size and modification time and read a changed file again.
//
// A file modified shortly before it was read may change again within the same tick of the file
// system's clock, leaving identity, size and time as they were; such a file is read again at every
// check until its time stamp lies safely before the read, so no change goes unseen for that reason.
#pragma once

#include "platform/core/file_contents.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace znl {

/// One profile file as a read found it. `bytes` is none when the file is missing or unreadable;
/// readers then see every key's default.
struct ProfileFile {
    std::optional<std::string> bytes;
    FileIdentity identity; ///< of the bytes read, or of what stands at the path when unreadable
    struct timespec readAt {};
};

class ProfileCache {
public:
    /// The cache of the process (the platform library is one copy per process, so the viewer and
    /// the libraries it loads share it).
    static ProfileCache& instance();

    /// The file at `path` (absolute), read now when this process has not read it yet.
    std::shared_ptr<const ProfileFile> file(const std::string& path);
    /// Reads the file at `path` again now, whatever was cached, and keeps the result.
    std::shared_ptr<const ProfileFile> reload(const std::string& path);
    /// Reads again every cached file that changed since it was read.
    void checkAll();
    /// Reads `path` again when it changed since it was read, or the first time.
    void check(const std::string& path);

    /// Every open and stat the profile operations made on a profile file in this process.
    static std::uint64_t accesses();
    /// Counts one such system call.
    static void countAccess();

private:
    std::shared_ptr<const ProfileFile> load(const std::string& path);
    bool changed(const std::string& path, const ProfileFile& known);

    std::mutex mutex_; ///< held across a load, so the last stored read is always the latest one
    std::unordered_map<std::string, std::shared_ptr<const ProfileFile>> files_;
};

} // namespace znl
