// Recording the NUL bytes of a file's lines and putting them back on saving.
#include "text/nul_bytes.h"

#include "text/line_source.h"

#include <algorithm>
#include <cstring>

namespace znl {

bool NulByteRuns::take(std::string& bytes) {
    runs_.clear();
    if (!std::memchr(bytes.data(), '\0', bytes.size()))
        return false;
    // NUL is no line end, so the lines split alike before and after the blanking.
    FileLineSource source(bytes);
    std::string_view line;
    LineEnd end = LineEnd::Lf;
    for (std::uint32_t n = 1; source.next(line, end); ++n) {
        for (std::size_t at = line.find('\0'); at != std::string_view::npos; at = line.find('\0', at)) {
            const std::size_t stop = std::min(line.find_first_not_of('\0', at), line.size());
            runs_.push_back({n, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(stop - at)});
            at = stop;
        }
    }
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    return true;
}

std::size_t NulByteRuns::firstOf(std::uint32_t n) const {
    const auto first = std::lower_bound(runs_.begin(), runs_.end(), n,
                                        [](const Run& run, std::uint32_t line) { return run.line < line; });
    return static_cast<std::size_t>(first - runs_.begin());
}

void NulByteRuns::lineInserted(std::uint32_t n) {
    for (std::size_t k = firstOf(n); k < runs_.size(); ++k)
        ++runs_[k].line;
}

void NulByteRuns::lineDeleted(std::uint32_t n) {
    lineReplaced(n);
    for (std::size_t k = firstOf(n); k < runs_.size(); ++k)
        --runs_[k].line;
}

void NulByteRuns::lineReplaced(std::uint32_t n) {
    const auto first = runs_.begin() + static_cast<std::ptrdiff_t>(firstOf(n));
    runs_.erase(first, std::find_if(first, runs_.end(), [n](const Run& run) { return run.line != n; }));
}

std::string_view NulByteRuns::restore(std::uint32_t n, std::string_view text, std::string& out) const {
    if (runs_.empty())
        return text;
    auto run = runs_.begin() + static_cast<std::ptrdiff_t>(firstOf(n));
    if (run == runs_.end() || run->line != n)
        return text;
    out.assign(text);
    for (; run != runs_.end() && run->line == n; ++run) {
        // Only blanks go back to NULs: the line is as it was loaded, or these bytes stay as shown.
        for (std::size_t at = run->start; at < std::size_t(run->start) + run->length && at < out.size(); ++at)
            if (out[at] == ' ')
                out[at] = '\0';
    }
    return out;
}

} // namespace znl
