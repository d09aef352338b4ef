// Opening the input file once before the run, to tell a missing file from an unreadable one, a
// directory, a FIFO or a device (the run itself would report each as "Cannot open file"), and the copy of standard
// input that a run reads as its file.
#include "znlpp/input_file.h"

#include "platform/core/file_contents.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace znl::pp {

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

bool checkInputFile(const std::string& path, std::string& problem) {
    const FileRead check = checkRegularFile(path);
    if (check.problem == ReadProblem::None)
        return true;
    problem = check.message(path);
    return false;
}

bool copyStandardInput(const std::string& path, std::string& problem) {
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        problem = path + ": " + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    ssize_t got = 0;
    bool written = true;
    while (written && ((got = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)))
        written = got < 0 || writeAll(out, buffer, static_cast<std::size_t>(got));
    if (got < 0 && errno != EINTR)
        problem = std::string("standard input: ") + std::strerror(errno);
    const int writeError = written ? 0 : errno;
    if (::close(out) != 0 && written)
        problem = path + ": " + std::strerror(errno);
    if (!written && problem.empty())
        problem = path + ": " + std::strerror(writeError);
    return problem.empty();
}

} // namespace znl::pp
