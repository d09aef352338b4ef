// The texts of the result lines, each in one place.
#pragma once

#include "grep/file_search.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace znl::grep {

inline constexpr const char* kSeparatorText = "...";
inline constexpr const char* kCancelledText = "... cancelled ...";

std::string directoryHeader(const char* directory);
std::string patternHeader(const char* pattern);
std::string filtersHeader(const char* filters);
std::string maskLine(const std::string& maskPath);
/// "--- FILE: <path>  Size: <bytes>  Date: Mon Jan 05 09:03:07 2024" with the local time.
std::string fileLine(const std::string& path, const FileFacts& facts);
std::string matchLine(std::uint32_t lineNumber, std::string_view text);
/// "... cannot read <path>: <reason> ..." for a file or directory that could not be read, or not to its end.
std::string readErrorLine(const std::string& path, int error);
/// "... line <n> of <path> not searched: <reason> ..." for a line the matcher could not decide.
std::string undecidedLine(const std::string& path, std::uint32_t lineNumber, const std::string& reason);
std::string doneLine(double seconds);
std::string currentDirectoryLine(const char* directory);

} // namespace znl::grep
