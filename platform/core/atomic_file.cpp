// Temporary file, fsync, rename: the only way this system replaces a user's file.
#include "platform/core/atomic_file.h"

#include "platform/core/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace znl {

namespace {
// Replaces a file in three steps: `begin` creates a temporary file beside the target, `write`
// collects bytes that `flush` passes on, and `commit` syncs, closes and renames. `failed_` carries
// a write error forward to `commit`, so callers can check once at the end. Until the rename
// succeeds, the destructor still has the temporary name and removes that file.
bool renameFails = false;

mode_t newFileMode() {
    // The umask can be read only by setting it, so the old value is put back at once. With a mask
    // of 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

bool AtomicFileWriter::begin() {
    // Saving through a symbolic link replaces the file it points to, not the link.
    if (char* real = ::realpath(target_.c_str(), nullptr)) {
        // For a target that does not exist yet `realpath` fails and the given path stays.
        target_ = real;
        std::free(real);
    }
    std::string directory(directoryPart(target_));
    std::string name(fileNamePart(target_));
    if (name.empty())
        return false;
    // Same directory as the target, because `rename` cannot cross file systems.
    temporary_ = directory + "." + name + ".XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        // No file was created, so the destructor must have no name to unlink.
        temporary_.clear();
        return false;
    }
    struct stat info {};
    // `mkstemp` creates the file with mode 0600, which the rename would otherwise give to the
    // target.
    const mode_t mode = ::stat(target_.c_str(), &info) == 0 ? (info.st_mode & 07777) : newFileMode();
    ::fchmod(fd_, mode);
    return true;
}

void AtomicFileWriter::write(const char* bytes, std::size_t length) {
    buffer_.append(bytes, length);
    if (buffer_.size() >= (1u << 16))
        flush();
}

// Repeats after partial writes and interrupts. A write of zero bytes counts as failure, so the
// loop cannot spin forever.
bool AtomicFileWriter::flush() {
    std::size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
        const ssize_t wrote = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            failed_ = true;
        else
            done += static_cast<std::size_t>(wrote);
    }
    buffer_.clear();
    return !failed_;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0)
        return false;
    // Syncing before the rename keeps the target's name from pointing at data not yet on disk
    // after a crash.
    bool ok = flush() && ::fsync(fd_) == 0;
    // `close` stands first so that it runs even when `ok` is already false.
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (ok && renameFails) {
        renameFails = false;
        ok = false;
    }
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) == 0) {
        temporary_.clear();
        return true;
    }
    return false;
}

void AtomicFileWriter::failNextRename() { renameFails = true; }

} // namespace znl
