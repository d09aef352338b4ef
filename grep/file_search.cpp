// Block reading and scanning of one file, and the status of a file that is only listed.
#include "grep/file_search.h"

#include "grep/block_scan.h"
#include "grep/result_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace znl::grep {

namespace {

/// What one read asks for: large enough that a small file comes in one read and the scanning
/// runs long between system calls, small enough that a step of a big file stays short.
constexpr std::size_t kBlockSize = 256 * 1024;

// Counting is done in 64 bits and clamped only here, so a huge file repeats the largest number
// instead of starting again from 0.
std::uint32_t lineNumber(std::uint64_t number) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(number, std::numeric_limits<std::uint32_t>::max()));
}

void takeFacts(const struct stat& info, FileOutcome& outcome) {
    outcome.regular = true;
    outcome.facts = FileFacts{info.st_size, info.st_mtime};
}

} // namespace

// The matcher is held by reference and must outlive this object.
FileSearch::FileSearch(LineMatcher& matcher, bool firstOnly)
    : matcher_(matcher), required_(matcher.required()), firstOnly_(firstOnly) {}

bool FileSearch::open(const std::string& path, FileOutcome& outcome) {
    close();
    outcome = FileOutcome{};
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one. O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        outcome.error = errno;
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        // Saved before the close, which may change errno.
        outcome.error = errno;
        ::close(fd);
        return false;
    }
    // The outcome keeps `regular` false and `error` 0, which sets a file passed over apart from
    // one that failed.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    takeFacts(info, outcome);
    // Stored only after the checks, so an open search has a regular file. The offsets restart
    // while the buffer keeps its size.
    fd_ = fd;
    begin_ = end_ = 0;
    lines_ = 0;
    return true;
}

void FileSearch::close() {
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second close harmless and lets step() see that the file is done.
    fd_ = -1;
}

void FileSearch::run(const std::string& path, FileOutcome& outcome) {
    if (open(path, outcome))
        while (step(outcome)) {
        }
}

bool FileSearch::step(FileOutcome& outcome) {
    if (fd_ < 0)
        return false;
    // Moves the unfinished line to the front, making room for the next read. With begin_ 250000
    // and end_ 262144, 12144 bytes move and end_ becomes 12144. The ranges may overlap, hence
    // memmove.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // Keeps room for at least one block after the carried bytes. Doubling keeps the copying for a
    // very long line in proportion to its length.
    try {
        // A line longer than the buffer makes it grow: every line is searched whole.
        if (buffer_.size() < end_ + kBlockSize)
            buffer_.resize(std::max(buffer_.size() * 2, end_ + kBlockSize));
    } catch (const std::bad_alloc&) {
        outcome.error = ENOMEM;
        close();
        return false;
    }
    ssize_t got;
    do
        got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        // What was read before the failure is no line of the file's: it may stop anywhere.
        outcome.error = errno;
        close();
        return false;
    }
    // Only a read of 0 bytes means the end; a short read does not. At the end, what is left counts
    // as a last line without a line feed.
    const bool atEnd = got == 0;
    end_ += static_cast<std::size_t>(got);
    char* const data = buffer_.data();
    char* complete = data + end_;
    if (!atEnd) {
        const auto* lastFeed = static_cast<const char*>(memrchr(data + begin_, '\n', end_ - begin_));
        if (!lastFeed)
            return true; // no line is complete yet
        complete = data + (lastFeed - data) + 1;
    }
    const bool goOn = searchLines(data + begin_, complete, outcome);
    // Kept as an offset, since the next step may resize the buffer and move its memory.
    begin_ = static_cast<std::size_t>(complete - data);
    if (!goOn || atEnd) {
        close();
        return false;
    }
    return true;
}

bool FileSearch::searchLines(char* begin, char* end, FileOutcome& outcome) {
    const bool scan = !matcher_.required().empty();
    if (!scan)
        return searchLinesByLibrary(begin, end, outcome);
    // Places kept from the block before would point at bytes since overwritten or freed.
    required_.newBlock();
    char* at = begin;
    std::uint64_t lines = lines_;
    bool goOn = true;
    while (at < end) {
        char* lineBegin = at;
        if (scan) {
            // Only a line that holds a literal can match: the lines before it are counted, not split.
            const char* hit = required_.find(at, end);
            if (hit == end)
                break;
            // Steps back from the hit to its line's start. In "aa\nbb foo\n" a hit at 6 finds the
            // feed at 2, so the line starts at 3; one feed is counted and the line gets number 2.
            if (const auto* feed = static_cast<const char*>(memrchr(at, '\n', static_cast<std::size_t>(hit - at))))
                lineBegin = at + (feed - at) + 1;
            lines += countLineFeeds(at, lineBegin);
        }
        auto* feed = static_cast<char*>(std::memchr(lineBegin, '\n', static_cast<std::size_t>(end - lineBegin)));
        char* lineEnd = feed ? feed : end;
        ++lines;
        // An undecided line is recorded but returns false, so the search for a first match goes on
        // past it.
        if (testLine(lineBegin, lineEnd, feed != nullptr, lines, outcome) && firstOnly_) {
            goOn = false;
            break;
        }
        // Continues after the whole line, so a line holding the literal several times is tested
        // once.
        at = feed ? feed + 1 : end;
    }
    // Counts the lines after the last candidate, so that numbering in the next block starts right.
    // A file stopped at its first match needs no further count.
    if (goOn && at < end)
        lines += countLineFeeds(at, end);
    lines_ = lines;
    return goOn;
}

bool FileSearch::searchLinesByLibrary(const char* begin, const char* end, FileOutcome& outcome) {
    const auto length = static_cast<std::size_t>(end - begin);
    std::size_t at = 0;
    std::uint64_t lines = lines_;
    bool goOn = true;
    while (at < length) {
        std::size_t lineStart = 0;
        std::size_t lineEnd = 0;
        const int answer = matcher_.findLine(begin, length, at, lineStart, lineEnd);
        if (answer == 0)
            break;
        lines += countLineFeeds(begin + at, begin + lineStart) + 1;
        const std::uint32_t number = lineNumber(lines);
        if (answer < 0)
            outcome.found.push_back(FoundLine{number, matcher_.problem(), true});
        else
            outcome.found.push_back(
                FoundLine{number, matchLine(number, std::string_view(begin + lineStart, lineEnd - lineStart)), false});
        // Looks for the feed from the line's end on, so the next search starts on a new line even
        // if bytes lie between the two. Without a feed this was the last line.
        const auto* feed = static_cast<const char*>(std::memchr(begin + lineEnd, '\n', length - lineEnd));
        at = feed ? static_cast<std::size_t>(feed - begin) + 1 : length;
        if (answer > 0 && firstOnly_) {
            goOn = false;
            break;
        }
    }
    if (goOn && at < length)
        lines += countLineFeeds(begin + at, end);
    lines_ = lines;
    return goOn;
}

// Drops one CR, and only before a line feed: "foo\r\n" is tested as "foo", while a final "foo\r"
// keeps its CR.
bool FileSearch::testLine(char* begin, char* end, bool endsInLineFeed, std::uint64_t number, FileOutcome& outcome) {
    if (endsInLineFeed && end > begin && end[-1] == '\r')
        --end;
    const auto length = static_cast<std::size_t>(end - begin);
    const int answer = matcher_.matches(begin, length);
    if (answer < 0)
        outcome.found.push_back(FoundLine{lineNumber(number), matcher_.problem(), true});
    else if (answer > 0)
        outcome.found.push_back(
            FoundLine{lineNumber(number), matchLine(lineNumber(number), std::string_view(begin, length)), false});
    return answer > 0;
}

// Needs no permission to read the file itself, as it is not opened. Like open(), it follows
// symbolic links and leaves `regular` false for other kinds of file.
void listOnly(const std::string& path, FileOutcome& outcome) {
    outcome = FileOutcome{};
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        outcome.error = errno;
    else if (S_ISREG(info.st_mode))
        takeFacts(info, outcome);
}

} // namespace znl::grep
