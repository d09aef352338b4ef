// Where a running search stands: the mask, the directories being walked and the file being read.
#pragma once

#include "grep/line_reader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace znl {
class REGULAR_EXPRESSION;
}

namespace znl::grep {

/// Names of one directory, taken one at a time.
struct Listing {
    std::vector<std::string> names;
    std::size_t next = 0;
    bool done() const { return next >= names.size(); }
};

struct WalkState {
    bool working = false;
    bool cancelAsked = false;
    REGULAR_EXPRESSION* expression = nullptr; ///< null when the session has no pattern

    std::size_t filterCursor = 0; ///< where the next mask starts in the filter text
    bool maskActive = false;      ///< a mask is being searched; else the next slice takes the next one
    std::string maskDirectory;    ///< the directory being searched for the current mask
    std::string maskName;         ///< the name part of the current mask, such as "*.c"

    bool fileSearchActive = false;
    Listing files;                ///< the files of the mask directory that the mask names
    /// One listing of subdirectories per level below the mask's own directory being walked; the
    /// entry at `next - 1` of each is the one the walk is in.
    std::vector<Listing> directoryStack;

    LineReader file;              ///< the file being read, when open
    std::string fileName;         ///< its full path
    FileFacts fileFacts;
    std::uint32_t lineNumber = 0; ///< of the last line read
    std::ptrdiff_t fileLineIndex = -1; ///< of the file's line in the results, -1 until written

    std::chrono::steady_clock::time_point startTime;
};

} // namespace znl::grep
