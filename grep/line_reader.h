// Reading a searched file one line at a time, as the walk's time slices take them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace znl::grep {

/// A line may hold this many characters, its line feed included; a longer one ends the file.
inline constexpr std::size_t kMaxLineLength = 512;

/// Size and modification time of a file, as its file line shows them.
struct FileFacts {
    off_t size = 0;
    std::time_t modified = 0;
};

/// Lines end in LF or CRLF; the line end is not part of the line. A file's last line counts
/// whether it ends in a line feed or not.
class LineReader {
public:
    LineReader();
    ~LineReader() { close(); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// Opens a regular file (never blocking on a pipe or device); false for anything else.
    bool open(const std::string& path, FileFacts& facts);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    /// `ReadError`: the file could not be read on (`error()` tells why); the lines before came whole.
    enum class Result { Line, End, TooLong, ReadError };
    /// The next line, NUL-terminated in the reader's buffer and valid until the next call.
    Result next(const char*& line);
    /// The `errno` of the read that failed, after `ReadError`.
    int error() const { return error_; }

private:
    bool fill();

    int fd_ = -1;
    std::vector<char> buffer_; ///< one byte more than is ever read, for the NUL after a last line
    std::size_t start_ = 0;    ///< the first unread byte
    std::size_t end_ = 0;      ///< one past the last byte read
    bool atEnd_ = false;
    int error_ = 0;
};

} // namespace znl::grep
