// Where loading takes its lines from: a file read whole, or a list of texts.
#pragma once

#include "text/line_store.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace znl {

class LineSource {
public:
    virtual ~LineSource() = default;
    /// The next line in `line` (valid until the next call) and the line end that ended it (LF
    /// when none did); false when there is none.
    virtual bool next(std::string_view& line, LineEnd& end) = 0;
};

/// The lines of a file's bytes, whole however long. A line ends at LF, CR LF or a CR alone, as
/// compilers read them (a file of CR line ends is many lines, not one).
class FileLineSource : public LineSource {
public:
    /// `bytes` must outlive the source.
    explicit FileLineSource(std::string_view bytes) : rest_(bytes) {}
    bool next(std::string_view& line, LineEnd& end) override;

    /// The first line end of the bytes; LF when there is none.
    static LineEnd firstLineEnd(std::string_view bytes);
    /// True when the bytes end with a line end (or are empty).
    static bool endsWithLineEnd(std::string_view bytes);

private:
    std::string_view rest_;
};

/// The bytes of a line end: "\n", "\r\n" or "\r".
std::string_view lineEndBytes(LineEnd end);

/// The texts of an array, in order.
class ListLineSource : public LineSource {
public:
    ListLineSource(const char* const* texts, std::uint32_t count) : texts_(texts), count_(count) {}
    bool next(std::string_view& line, LineEnd& end) override;

private:
    const char* const* texts_;
    std::uint32_t count_;
    std::uint32_t cursor_ = 0;
};

} // namespace znl
