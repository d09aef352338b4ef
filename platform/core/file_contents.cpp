// Whole-file reads sized from the file's status, so that a large file is read in one pass.
#include "platform/core/file_contents.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace znl {

namespace {

FileIdentity identityOf(const struct stat& info) {
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

/// The most a whole-file read may hold: half the machine's memory. Beyond it the reader and the
/// line store built from its bytes would not fit, and an allocation that overcommits would end
/// the program later, where no message can be given.
std::size_t largestRead() {
    // Asked once: a run reads thousands of headers, and each question is a system call.
    static const std::size_t largest = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0)
            return static_cast<std::size_t>(-1);
        return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize);
    }();
    return largest;
}

} // namespace

FileIdentity fileIdentity(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? identityOf(info) : FileIdentity{};
}

std::string FileRead::message(const std::string& path) const {
    switch (problem) {
    case ReadProblem::None: return {};
    case ReadProblem::NotRegular: return path + " is not a regular file";
    case ReadProblem::TooLarge: return path + " is too large to read (" + std::to_string(identity.size) + " bytes)";
    case ReadProblem::CannotOpen:
    case ReadProblem::ReadFailed: break;
    }
    return path + ": " + std::strerror(error);
}

namespace {

/// What `fd`, whose status is `info`, still has to give; see `readAll`.
std::optional<std::string> readAllOf(int fd, const struct stat& info) {
    std::string bytes;
    // A regular file that reports its size gives less than asked only at its end: a short read
    // needs no second one to confirm it, which saves a system call per header of a run. (/proc
    // reports no size and may give its text in pieces.)
    const bool endsAtShortRead = S_ISREG(info.st_mode) && info.st_size > 0;
    const std::size_t limit = largestRead();
    try {
        // Files that report no size (/proc) still have content: the loop reads until the end.
        // One byte beyond the size, so that the read which meets the end needs no larger buffer.
        if (info.st_size > 0) {
            if (static_cast<std::uintmax_t>(info.st_size) >= limit)
                return std::nullopt;
            bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        }
        std::size_t done = 0;
        for (;;) {
            if (done == bytes.size()) {
                if (bytes.size() >= limit / 2)
                    return std::nullopt;
                bytes.resize(bytes.size() < 4096 ? 4096 : bytes.size() * 2);
            }
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                break;
            const bool shortRead = static_cast<std::size_t>(got) < bytes.size() - done;
            done += static_cast<std::size_t>(got);
            if (endsAtShortRead && shortRead)
                break;
        }
        bytes.resize(done);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return bytes;
}

/// The open descriptor of the regular file at `path` with its status in `info`, or -1 with
/// `result` telling why not.
int openRegular(const std::string& path, FileRead& result, struct stat& info) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        // A socket cannot be opened at all (ENXIO): its kind says more than the error. A name
        // that is not there (an include search tries many) needs no second look.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        const bool other = !missing && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
        result.problem = other ? ReadProblem::NotRegular : ReadProblem::CannotOpen;
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        result.error = errno;
        result.problem = ReadProblem::ReadFailed;
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = ReadProblem::NotRegular;
    } else {
        result.identity = identityOf(info);
        if (static_cast<std::uintmax_t>(info.st_size) >= largestRead())
            result.problem = ReadProblem::TooLarge;
        else
            return fd;
    }
    ::close(fd);
    return -1;
}

} // namespace

std::optional<std::string> readAll(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        info = {}; // no size: read until the end
    return readAllOf(fd, info);
}

FileRead checkRegularFile(const std::string& path) {
    FileRead result;
    struct stat info {};
    const int fd = openRegular(path, result, info);
    if (fd >= 0)
        ::close(fd);
    return result;
}

FileRead readRegularFile(const std::string& path) {
    FileRead result;
    struct stat info {};
    const int fd = openRegular(path, result, info);
    if (fd < 0)
        return result;
    errno = 0;
    result.bytes = readAllOf(fd, info);
    if (!result.bytes) {
        result.error = errno;
        result.problem = errno == 0 ? ReadProblem::TooLarge : ReadProblem::ReadFailed;
    }
    ::close(fd);
    return result;
}

std::optional<std::string> readFileContents(const std::string& path) { return readRegularFile(path).bytes; }

} // namespace znl
