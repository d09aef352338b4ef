// FIFOs, sockets and sparse files in a test's temporary directory.
#include "tests/support/file_kinds.h"

#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace znl::testing {

// Each maker creates one filesystem entry, throws std::runtime_error with the path and errno text
// on failure, and otherwise returns its path, which lets unusualFiles build its list in one
// expression.
std::string makeFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo " + path + ": " + std::strerror(errno));
    return path;
}

std::string makeSocketFile(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating null must fit too: with Linux's 108-byte sun_path, 107 characters pass and
    // 108 are refused.
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // bind created the directory entry, which outlives the descriptor until it is unlinked.
    if (fd >= 0)
        ::close(fd);
    if (!bound)
        throw std::runtime_error("bind " + path + ": " + std::strerror(errno));
    return path;
}

std::string makeSparseFile(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Growing the empty file by ftruncate writes no data, so the size is only nominal.
    const bool made = fd >= 0 && ::ftruncate(fd, size) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!made)
        throw std::runtime_error("ftruncate " + path + ": " + std::strerror(errno));
    return path;
}

// Needs a directory without these names: mkfifo and bind fail on an existing entry, so a second
// call throws.
std::vector<UnusualFile> unusualFiles(const std::string& directory) {
    ::mkdir((directory + "/dir.c").c_str(), 0700);
    return {
        {"directory", directory + "/dir.c"},
        {"FIFO", makeFifo(directory + "/fifo.c")},
        {"device", "/dev/zero"},
        {"socket", makeSocketFile(directory + "/socket.c")},
    };
}

} // namespace znl::testing
