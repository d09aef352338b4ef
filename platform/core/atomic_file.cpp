// Temporary file, fsync, rename: the only way this system replaces a user's file.
#include "platform/core/atomic_file.h"

#include "platform/core/file_contents.h"
#include "platform/core/paths.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <dirent.h>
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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

/// Where the records of saves under way are kept; empty without a home.
std::string recordDirectory() {
    std::string base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        base = state;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::string(home) + "/.local/state";
    else
        return {};
    std::string directory;
    for (const std::string& part : {base, base + "/zanola", base + "/zanola/saving"}) {
        ::mkdir(part.c_str(), 0700);
        directory = part;
    }
    struct stat info {};
    if (::lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return {};
    return directory;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

/// Copies what `from` holds from its start to `to` at its start.
bool copyBytes(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0)
        return false;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

/// A new file beside `target` for the copy of its old bytes: NAME~, or NAME~XXXXXX when that exists.
int createBackup(const std::string& target, std::string& backup) {
    backup = target + "~";
    int fd = ::open(backup.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        backup = target + "~XXXXXX";
        fd = ::mkstemp(backup.data());
    }
    return fd;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    forgetRecord();
}

void AtomicFileWriter::forgetRecord() {
    if (!record_.empty())
        ::unlink(record_.c_str());
    record_.clear();
}

bool AtomicFileWriter::begin() {
    // Saving through a symbolic link replaces the file it points to, not the link.
    if (char* real = ::realpath(target_.c_str(), nullptr)) {
        target_ = real;
        std::free(real);
    }
    struct stat info {};
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    // A rename over a device or a FIFO would put a text file in its place.
    if (exists && !S_ISREG(info.st_mode))
        return false;
    inPlace_ = exists && info.st_nlink > 1;
    std::string directory(directoryPart(target_));
    std::string name(fileNamePart(target_));
    if (name.empty())
        return false;
    temporary_ = directory + "." + name + ".XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        return false;
    }
    if (const std::string records = recordDirectory(); !records.empty()) {
        record_ = records + "/" + std::to_string(::getpid()) + "-XXXXXX";
        const int record = ::mkstemp(record_.data());
        if (record < 0 || !writeAll(record, temporary_.data(), temporary_.size()))
            record_.clear();
        if (record >= 0)
            ::close(record);
    }
    if (exists) {
        // Root saving a user's file, or a user saving a file of a group: the file stays theirs.
        if (::fchown(fd_, info.st_uid, info.st_gid) != 0 && ::fchown(fd_, static_cast<uid_t>(-1), info.st_gid) != 0) {
            // Not permitted to give the file away: it becomes the saver's, as any new file would.
        }
        ::fchmod(fd_, info.st_mode & 07777);
    } else {
        ::fchmod(fd_, newFileMode());
    }
    return true;
}

void AtomicFileWriter::write(const char* bytes, std::size_t length) {
    buffer_.append(bytes, length);
    // A failed write is kept in `failed_`, and `commit` then fails and leaves the target alone.
    if (buffer_.size() >= (1u << 16))
        (void)flush();
}

bool AtomicFileWriter::flush() {
    if (!failed_ && !writeAll(fd_, buffer_.data(), buffer_.size()))
        failed_ = true;
    buffer_.clear();
    return !failed_;
}

bool AtomicFileWriter::writeInPlace() {
    const int target = ::open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (target < 0)
        return false;
    struct stat info {};
    std::string backup;
    const int copy = ::fstat(target, &info) == 0 && S_ISREG(info.st_mode) ? createBackup(target_, backup) : -1;
    // Without a whole copy of the old bytes the file is not touched.
    bool ok = copy >= 0 && copyBytes(target, copy) && ::fsync(copy) == 0;
    if (copy >= 0)
        ok = ::close(copy) == 0 && ok;
    const off_t size = ::lseek(fd_, 0, SEEK_END);
    ok = ok && size >= 0 && copyBytes(fd_, target) && ::ftruncate(target, size) == 0 && ::fsync(target) == 0;
    ok = ::close(target) == 0 && ok;
    // A failed write in place leaves the copy, which holds the file as it was.
    if (ok)
        ::unlink(backup.c_str());
    return ok;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0)
        return false;
    bool ok = flush() && ::fsync(fd_) == 0;
    if (ok && renameFails) {
        renameFails = false;
        ok = false;
    }
    if (ok && inPlace_) {
        ok = writeInPlace();
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        forgetRecord();
        return ok;
    }
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) == 0) {
        temporary_.clear();
        forgetRecord();
        return true;
    }
    return false;
}

void AtomicFileWriter::failNextRename() { renameFails = true; }

std::size_t removeStaleTemporaries() {
    const std::string records = recordDirectory();
    if (records.empty())
        return 0;
    DIR* directory = ::opendir(records.c_str());
    if (!directory)
        return 0;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        const long pid = std::strtol(name.c_str(), nullptr, 10);
        // A save under way in a living process keeps its temporary.
        if (pid <= 0 || name.find('-') == std::string::npos || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::string record = records + "/" + name;
        const std::optional<std::string> temporary = readFileContents(record);
        // Only what this program made: ".NAME.XXXXXX", a regular file of the user's.
        struct stat info {};
        if (temporary && fileNamePart(*temporary).starts_with('.') && temporary->size() > 7 &&
            (*temporary)[temporary->size() - 7] == '.' && ::lstat(temporary->c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && ::unlink(temporary->c_str()) == 0)
            ++removed;
        ::unlink(record.c_str());
    }
    ::closedir(directory);
    return removed;
}

} // namespace znl
