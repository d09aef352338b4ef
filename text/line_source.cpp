// Splitting file bytes into lines with the 264-character limit.
#include "text/line_source.h"

#include "text/comments_and_literals.h"

#include <cstring>

namespace znl {

LineSource::Read FileLineSource::next(std::string_view& line) {
    if (rest_.empty())
        return Read::Exhausted;
    const char* start = rest_.data();
    const void* lf = std::memchr(start, '\n', rest_.size());
    const std::size_t physical = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : rest_.size();
    // A carriage return before the line feed belongs to the line end; one that no line feed follows
    // is text, or saving (which ends the last line as it was) would strip one more CR each time.
    const std::size_t textLength = lf && physical > 0 && start[physical - 1] == '\r' ? physical - 1 : physical;

    if (textLength <= kLineLimit) {
        line = std::string_view(start, textLength);
        rest_.remove_prefix(lf ? physical + 1 : physical);
        return Read::Line;
    }

    // Too long: keep a word that crosses the limit whole on the next line, unless the whole
    // piece is one word (then there is nowhere better to cut).
    std::size_t cut = kLineLimit;
    if (isIdentifierChar(start[kLineLimit - 1]) && isIdentifierChar(start[kLineLimit])) {
        std::size_t wordStart = kLineLimit - 1;
        while (wordStart > 0 && isIdentifierChar(start[wordStart - 1]))
            --wordStart;
        if (wordStart > 0)
            cut = wordStart;
    }
    line = std::string_view(start, cut);
    rest_.remove_prefix(cut);
    return Read::TooLong;
}

bool FileLineSource::usesCrLf(std::string_view bytes) {
    const auto lf = bytes.find('\n');
    return lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r';
}

bool FileLineSource::endsWithLineEnd(std::string_view bytes) { return bytes.empty() || bytes.back() == '\n'; }

LineSource::Read ListLineSource::next(std::string_view& line) {
    if (cursor_ >= count_)
        return Read::Exhausted;
    const char* text = texts_[cursor_++];
    line = text ? std::string_view(text) : std::string_view();
    return Read::Line;
}

} // namespace znl
