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

bool FileLineSource::next(std::string_view& line) {
    if (rest_.empty())
        return false;
    const std::size_t end = lineEndAt(rest_);
    line = rest_.substr(0, end);
    std::size_t skip = end;
    if (end < rest_.size())
        skip += rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n' ? 2 : 1;
    rest_.remove_prefix(skip);
    return true;
}

std::string_view FileLineSource::firstLineEnd(std::string_view bytes) {
    const std::size_t end = lineEndAt(bytes);
    if (end >= bytes.size() || bytes[end] == '\n')
        return "\n";
    return end + 1 < bytes.size() && bytes[end + 1] == '\n' ? "\r\n" : "\r";
}

bool FileLineSource::endsWithLineEnd(std::string_view bytes) {
    return bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
}

bool ListLineSource::next(std::string_view& line) {
    if (cursor_ >= count_)
        return false;
    const char* text = texts_[cursor_++];
    line = text ? std::string_view(text) : std::string_view();
    return true;
}

} // namespace znl
