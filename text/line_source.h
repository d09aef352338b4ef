// Where loading takes its lines from: a file read whole, or a list of texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace znl {

class LineSource {
public:
    enum class Read { Line, TooLong, Exhausted };
    virtual ~LineSource() = default;
    /// The next line in `line` (valid until the next call); `TooLong` is a line cut at the limit.
    virtual Read next(std::string_view& line) = 0;
};

/// The lines of a file's bytes. A line holds at most 264 characters; longer physical lines are cut
/// (before the word that crosses the limit where that keeps words whole) and go on as the next line.
class FileLineSource : public LineSource {
public:
    static constexpr std::size_t kLineLimit = 264;

    /// `bytes` must outlive the source.
    explicit FileLineSource(std::string_view bytes) : rest_(bytes) {}
    Read next(std::string_view& line) override;

    /// True when the first line end of the bytes is CR LF.
    static bool usesCrLf(std::string_view bytes);
    /// True when the bytes end with a line end (or are empty).
    static bool endsWithLineEnd(std::string_view bytes);

private:
    std::string_view rest_;
};

/// The texts of an array, in order.
class ListLineSource : public LineSource {
public:
    ListLineSource(const char* const* texts, std::uint32_t count) : texts_(texts), count_(count) {}
    Read next(std::string_view& line) override;

private:
    const char* const* texts_;
    std::uint32_t count_;
    std::uint32_t cursor_ = 0;
};

} // namespace znl
