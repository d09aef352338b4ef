// Where a search's time slices take their results from, in the walk's order: the slices' own work,
// or a pool of threads that read and search the files ahead of them.
#pragma once

#include "grep/file_search.h"
#include "grep/line_matcher.h"
#include "grep/tree_walk.h"

#include <chrono>
#include <memory>
#include <optional>

namespace znl::grep {

/// A walk item and, for a file, what searching it came to.
struct WalkResult {
    WalkItem item;
    FileOutcome outcome;
};

/// What a search does with each file the walk names.
enum class FileWork {
    Search,   ///< read it and test its lines
    ListOnly, ///< search type None: its status only
    Nothing,  ///< no pattern to look for
};

/// What a search needs to know to do its work, taken from the session when it starts.
struct SearchOrder {
    Pattern pattern;
    FileWork work = FileWork::Nothing;
    bool firstOnly = false; ///< search type Once
};

class ResultSource {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~ResultSource() = default;

    enum class Take {
        Result,  ///< `result` holds the next one
        Waiting, ///< the deadline passed before the next one was ready
        End,     ///< the walk is done and every result was taken
    };
    /// The next result in the walk's order, working or waiting for it at most until `deadline`
    /// (a step of work that has begun is finished first).
    virtual Take take(WalkResult& result, Clock::time_point deadline) = 0;
};

/// The work done by the slices themselves, one block of a file or one directory at a time.
/// `matcher` (null when the order does no searching) must outlive the source.
std::unique_ptr<ResultSource> makeSerialSource(TreeWalk walk, const SearchOrder& order, LineMatcher* matcher);

/// `workers` threads that read and search the files ahead of the slices, and one that walks the
/// directories ahead of them; their own matchers are compiled from the order's pattern. Stopping
/// and joining them is the destructor's.
std::unique_ptr<ResultSource> makeThreadedSource(TreeWalk walk, const SearchOrder& order,
                                                 const RegexFunctions& regex, unsigned workers);

} // namespace znl::grep
