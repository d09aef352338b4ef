// Splitting file bytes into lines at every kind of line end.
#include "text/line_source.h"

#include <cstring>

namespace znl {

namespace {

/// The offset of the first CR or LF of `bytes`, or its size.
std::size_t lineEndAt(std::string_view bytes) {
    const char* start = bytes.data();
    const void* lf = std::memchr(start, '\n', bytes.size());
    const std::size_t beforeLf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : bytes.size();
    // Files with a CR in a line are rare; looking for one costs a second pass over the line only.
    const void* cr = std::memchr(start, '\r', beforeLf);
    return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - start) : beforeLf;
}

} // namespace

bool FileLineSource::next(std::string_view& line, LineEnd& end) {
    if (rest_.empty())
        return false;
    const std::size_t at = lineEndAt(rest_);
    line = rest_.substr(0, at);
    end = LineEnd::Lf;
    std::size_t skip = at;
    if (at < rest_.size()) {
        if (rest_[at] == '\r')
            end = at + 1 < rest_.size() && rest_[at + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
        skip += end == LineEnd::CrLf ? 2 : 1;
    }
    rest_.remove_prefix(skip);
    return true;
}

LineEnd FileLineSource::firstLineEnd(std::string_view bytes) {
    std::string_view line;
    LineEnd end = LineEnd::Lf;
    FileLineSource(bytes).next(line, end);
    return end;
}

std::string_view lineEndBytes(LineEnd end) {
    switch (end) {
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::Lf:
        break;
    }
    return "\n";
}

bool FileLineSource::endsWithLineEnd(std::string_view bytes) {
    return bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
}

bool ListLineSource::next(std::string_view& line, LineEnd& end) {
    if (cursor_ >= count_)
        return false;
    end = LineEnd::Lf;
    const char* text = texts_[cursor_++];
    line = text ? std::string_view(text) : std::string_view();
    return true;
}

} // namespace znl
