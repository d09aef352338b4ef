// The included lines of a processed document as runs of consecutive lines, and the two ways of
// counting lines they give: real lines and visible indexes (included lines only).
#pragma once

#include "platform/core/item_array.h"
#include "platform/core/memory.h"
#include "preprocess/line_numbers.h"

#include <cstddef>
#include <cstdint>

namespace znl {

/// Consecutive included lines.
struct VisibleRun {
    std::uint32_t visibleFirst; ///< the first line counted among included lines only, from 1
    std::uint32_t realFirst;    ///< its physical line
    std::uint32_t count;
};

/// Runs in line order; a line is included when some run holds it, every other line is hidden.
///
/// Visible indexes run without gaps from 1 to the number of included lines, and line edits keep
/// them so; two runs may touch after edits (the hidden lines between them were deleted).
class VISIBLE_MAP {
public:
    /// An empty map, or null when memory is exhausted.
    static Owned<VISIBLE_MAP> create();

    /// Appends a run after the last one; false when memory is exhausted.
    bool appendRun(VisibleLine visibleFirst, RealLine realFirst, std::uint32_t count);
    /// The real line of visible index `visible`, or none beyond the last run.
    RealLine realLine(VisibleLine visible) const;
    /// The visible index of real line `real`; a hidden line gives the index of the next included
    /// line, a line beyond the last run `lastVisible`.
    VisibleLine visibleIndex(RealLine real) const;
    bool isHidden(RealLine real) const;
    /// Follows a line edit at real line `real`: `delta` +1 inserted a line there (it joins a run
    /// it touches: inside it, right before its first line or right after its last), -1 deleted it.
    void adjust(RealLine real, int delta);
    /// The number of included lines.
    std::uint32_t includedCount() const { return lastVisible_; }
    /// Gives back the spare room of the run array.
    void shrink() { runs_.shrinkToFit(); }

    std::uint32_t runCount() const { return runs_.count(); }
    const VisibleRun& run(std::uint32_t index) const { return runs_[index]; }
    VisibleLine lastVisible() const { return {lastVisible_}; }
    RealLine lastReal() const { return {lastReal_}; }

private:
    VISIBLE_MAP() = default;
    ~VISIBLE_MAP() = default;
    friend struct ReleaseOwned;
    template <class T, class... Args> friend Owned<T> makeOwnedWithRoom(std::size_t, Args&&...);

    /// The index of the first run whose last real line is at least `real`, or the run count.
    std::size_t firstRunEndingAtOrAfter(RealLine real) const;
    void recomputeEnds();

    TypedItemArray<VisibleRun> runs_{100, 100};
    std::uint32_t lastVisible_ = 0;
    std::uint32_t lastReal_ = 0;
};

/// Turns the decisions of a file's logical lines, handed over in line order, into runs.
class VisibleMapBuilder {
public:
    /// `lineCount`: the file's physical lines.
    VisibleMapBuilder(VISIBLE_MAP& map, std::uint32_t lineCount) : map_(map), lineCount_(lineCount) {}

    /// The logical line of physical lines `first` … `last` was included or not; false when
    /// memory is exhausted.
    bool addLogicalLine(bool included, RealLine first, RealLine last);

private:
    bool closeRun(RealLine end);

    VISIBLE_MAP& map_;
    std::uint32_t lineCount_;
    RealLine runStart_; ///< first line of the open run, none when no run is open
    std::uint32_t includedSoFar_ = 0;
};

} // namespace znl
