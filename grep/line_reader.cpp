// Buffered line reading with the line length limit and CRLF line ends.
#include "grep/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace znl::grep {

namespace {
constexpr std::size_t kReadSize = 64 * 1024;
/// The most bytes a line that keeps to the limit takes in the file: its characters, CR and LF.
constexpr std::size_t kLongestRawLine = kMaxLineLength + 1;
} // namespace

LineReader::LineReader() : buffer_(kReadSize + 1) {}

bool LineReader::open(const std::string& path, FileFacts& facts) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    facts.size = info.st_size;
    facts.modified = info.st_mtime;
    fd_ = fd;
    start_ = end_ = 0;
    atEnd_ = false;
    error_ = 0;
    return true;
}

void LineReader::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool LineReader::fill() {
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    while (end_ < kReadSize) {
        const ssize_t got = read(fd_, buffer_.data() + end_, kReadSize - end_);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            atEnd_ = true;
            error_ = got < 0 ? errno : 0;
            return false;
        }
        end_ += static_cast<std::size_t>(got);
        return true;
    }
    return true;
}

LineReader::Result LineReader::next(const char*& line) {
    for (;;) {
        const std::size_t available = end_ - start_;
        char* const begin = buffer_.data() + start_;
        const std::size_t window = available < kLongestRawLine ? available : kLongestRawLine;
        if (auto* feed = static_cast<char*>(std::memchr(begin, '\n', window))) {
            char* stop = feed;
            if (stop > begin && stop[-1] == '\r')
                --stop;
            if (static_cast<std::size_t>(stop - begin) + 1 > kMaxLineLength)
                return Result::TooLong;
            *stop = '\0';
            start_ += static_cast<std::size_t>(feed - begin) + 1;
            line = begin;
            return Result::Line;
        }
        if (available >= kLongestRawLine)
            return Result::TooLong;
        if (atEnd_ || !fill()) {
            // What was read before a failed read is no line of the file's: it may stop anywhere.
            if (error_ != 0)
                return Result::ReadError;
            if (end_ == start_)
                return Result::End;
            // The last line, without a line feed.
            buffer_[end_] = '\0';
            line = buffer_.data() + start_;
            start_ = end_;
            return Result::Line;
        }
    }
}

} // namespace znl::grep
