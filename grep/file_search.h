// Searching one file: read in large blocks, each block scanned for what a match must hold before
// a line is split off, lines counted over the block. Every line counts, whatever its length.
#pragma once

#include "grep/line_matcher.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace znl::grep {

/// Size and modification time of a file, as its file line shows them.
struct FileFacts {
    off_t size = 0;
    std::time_t modified = 0;
};

/// A matching line: its number (1 for the first; a file of more lines than 32 bits count gives
/// its later lines the largest number) and its result line, the number and the text without the
/// line end, made where the line was found (on a worker thread, so the slices only hand it on).
/// A line the matcher could not decide holds the matcher's reason instead, and `undecided` is set.
struct FoundLine {
    std::uint32_t number = 0;
    std::string text;
    bool undecided = false;
};

/// What searching one file came to.
struct FileOutcome {
    bool regular = false; ///< a regular file: one the search reads (others are passed over)
    FileFacts facts;
    std::vector<FoundLine> found;
    int error = 0; ///< the errno of the open, status or read that failed; the lines before it came whole
};

/// Lines end in LF or CRLF; the line end is not part of the line, a lone CR is. A file's last line
/// counts whether it ends in a line feed or not.
class FileSearch {
public:
    /// `firstOnly`: the file is done at its first matching line.
    FileSearch(LineMatcher& matcher, bool firstOnly);
    ~FileSearch() { close(); }
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    /// Opens `path` (never blocking on a pipe or device) and starts `outcome` afresh. False when
    /// the file is done already: it is no regular file, or could not be opened (`outcome.error`).
    bool open(const std::string& path, FileOutcome& outcome);
    /// Reads the next block and searches the lines it completes; false once the file is done.
    bool step(FileOutcome& outcome);
    bool isOpen() const { return fd_ >= 0; }
    void close();

    /// The whole file, from opening to its end.
    void run(const std::string& path, FileOutcome& outcome);

private:
    /// Tests every line of [begin, end), which ends after a line feed or at the file's end; false
    /// when the file is done (its first match was all that was asked for).
    bool searchLines(char* begin, char* end, FileOutcome& outcome);
    /// The same for a pattern without a required literal: the regular expression library scans
    /// the block for its first bytes and names the matching lines.
    bool searchLinesByLibrary(const char* begin, const char* end, FileOutcome& outcome);
    /// Tests one line; true when it matched.
    bool testLine(char* begin, char* end, bool endsInLineFeed, std::uint64_t number, FileOutcome& outcome);

    LineMatcher& matcher_;
    FirstOfLiterals required_;
    bool firstOnly_;
    int fd_ = -1;
    std::vector<char> buffer_; ///< kept from file to file
    std::size_t begin_ = 0;    ///< the first byte of a line not yet searched
    std::size_t end_ = 0;      ///< one past the last byte read
    std::uint64_t lines_ = 0;  ///< lines before `begin_`
};

/// A file that search type None lists: its status only, never its content.
void listOnly(const std::string& path, FileOutcome& outcome);

} // namespace znl::grep
