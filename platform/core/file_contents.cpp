// Whole-file reads sized from the file's status, so that a large file is read in one pass.
#include "platform/core/file_contents.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace znl {

std::optional<std::string> readAll(int fd) {
    struct stat info {};
    std::string bytes;
    // Files that report no size (pipes, /proc) still have content: the loop reads until the end.
    // One byte beyond the size, so that the read which meets the end needs no larger buffer.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size())
            bytes.resize(bytes.size() < 4096 ? 4096 : bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

std::optional<std::string> readFileContents(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode))
        bytes = readAll(fd);
    ::close(fd);
    return bytes;
}

} // namespace znl
