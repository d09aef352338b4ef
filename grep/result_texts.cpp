// Formatting of the result lines: headers, masks, files, matches and the end of a search.
#include "grep/result_texts.h"

#include "platform/core/message_boxes.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace znl::grep {

namespace {
// Turns the facts of a search into finished strings, which the search adds to the session's result
// list. The functions keep no state and need no order of calls. They fill printf-style patterns
// through format, except matchLine, which puts its string together itself. Both name tables are
// indexed by fields of std::tm, so Sunday and January come first.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string dateText(std::time_t time) {
    std::tm local{};
    // A time that cannot be converted gives an empty text, and the file line then ends after
    // "Date: ".
    if (!localtime_r(&time, &local))
        return {};
    // tm_mon counts from 0 and tm_year from 1900, so 0 and 124 come out as Jan and 2024.
    return format("%s %s %02d %02d:%02d:%02d %4d", kWeekdays[local.tm_wday % 7], kMonths[local.tm_mon % 12],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
}
} // namespace

std::string directoryHeader(const char* directory) { return format("Directory: %s", directory); }
std::string patternHeader(const char* pattern) { return format("Pattern: %s", pattern); }
std::string filtersHeader(const char* filters) { return format("Filters: %s", filters); }
std::string maskLine(const std::string& maskPath) { return format("Searching Mask: %s", maskPath.c_str()); }

std::string fileLine(const std::string& path, const FileFacts& facts) {
    return format("--- FILE: %s  Size: %ld  Date: %s", path.c_str(), static_cast<long>(facts.size),
                  dateText(facts.modified).c_str());
}

std::string matchLine(std::uint32_t lineNumber, std::string_view text) {
    // The text is appended as it is: a line may be longer than any format buffer, or hold a NUL.
    char number[16];
    const int length = std::snprintf(number, sizeof number, "%6u: ", static_cast<unsigned>(lineNumber));
    std::string line;
    line.reserve(static_cast<std::size_t>(length) + text.size());
    line.append(number, static_cast<std::size_t>(length));
    line.append(text);
    return line;
}

// `error` is an errno value, put into words by strerror.
std::string readErrorLine(const std::string& path, int error) {
    return format("... cannot read %s: %s ...", path.c_str(), std::strerror(error));
}

std::string undecidedLine(const std::string& path, std::uint32_t lineNumber, const std::string& reason) {
    return format("... line %u of %s not searched: %s ...", static_cast<unsigned>(lineNumber), path.c_str(),
                  reason.c_str());
}

std::string doneLine(double seconds) { return format("... done! (Time taken: %.2f s)", seconds); }

std::string currentDirectoryLine(const char* directory) { return format("Current Directory: %s", directory); }

} // namespace znl::grep
