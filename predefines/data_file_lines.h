// The lines of a user's project file, read as data only: a file named in the profile may be
// anything, so only a regular file is read, and nothing in it is ever run or followed.
#pragma once

#include <cstdio>
#include <string>

namespace znl::predefines {

class DataFileLines {
public:
    DataFileLines() = default;
    ~DataFileLines();
    DataFileLines(const DataFileLines&) = delete;
    DataFileLines& operator=(const DataFileLines&) = delete;

    /// Opens `path` exactly as it stands (relative to the current directory when not absolute).
    /// False when it does not name a regular file that can be read: a directory, a FIFO or a
    /// device is refused before a read could block or run forever.
    bool open(const std::string& path);

    /// The next line, whole however long it is, without its line end (LF or CRLF) and ending at
    /// its first NUL as a C text would; `hadLineEnd` tells whether a line end followed it.
    /// False at the end of the file or on a read error.
    bool next(std::string& line, bool& hadLineEnd);

private:
    std::FILE* file_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
};

} // namespace znl::predefines
