// Opening the input file once before the run, to tell a missing file from an unreadable one or a
// directory; the run itself would report each as "Cannot open file".
#include "znlpp/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace znl::pp {

bool checkInputFile(const std::string& path, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            error = errno;
        else if (S_ISDIR(info.st_mode))
            error = EISDIR;
        ::close(fd);
    }
    if (error == 0)
        return true;
    problem = path + ": " + std::strerror(error);
    return false;
}

} // namespace znl::pp
