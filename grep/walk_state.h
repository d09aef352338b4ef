// Where a running search stands: its pattern, where its results come from, and when it began.
#pragma once

#include "grep/line_matcher.h"
#include "grep/result_source.h"

#include <chrono>
#include <memory>

namespace znl::grep {

struct WalkState {
    bool working = false;
    bool cancelAsked = false;
    /// The pattern compiled on the session's thread: its errors stop the start, and the slices
    /// search with it when they do the work themselves. Null when the session has no pattern.
    std::unique_ptr<LineMatcher> matcher;
    std::unique_ptr<ResultSource> source; ///< null while no search runs
    std::chrono::steady_clock::time_point startTime;
};

} // namespace znl::grep
