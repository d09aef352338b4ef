// Line reading of a regular file through POSIX getline.
#include "predefines/data_file_lines.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace znl::predefines {

DataFileLines::~DataFileLines() {
    if (file_)
        std::fclose(file_);
    std::free(buffer_);
}

bool DataFileLines::open(const std::string& path) {
    // Non-blocking only so that opening a FIFO cannot wait for a writer; the type check follows
    // on the descriptor itself, so the file cannot be swapped between the check and the reads.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return false;
    }
    file_ = ::fdopen(descriptor, "r");
    if (!file_) {
        ::close(descriptor);
        return false;
    }
    return true;
}

bool DataFileLines::next(std::string& line, bool& hadLineEnd) {
    if (!file_)
        return false;
    const ssize_t length = ::getline(&buffer_, &capacity_, file_);
    if (length < 0)
        return false;
    std::size_t size = ::strnlen(buffer_, static_cast<std::size_t>(length));
    hadLineEnd = buffer_[length - 1] == '\n';
    if (hadLineEnd && size == static_cast<std::size_t>(length)) {
        --size;
        if (size > 0 && buffer_[size - 1] == '\r')
            --size;
    }
    line.assign(buffer_, size);
    return true;
}

} // namespace znl::predefines
