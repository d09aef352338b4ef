// Finding the run that holds a line in a list of runs of consecutive lines: comment spans, blocks,
// the included lines of a document.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

namespace znl {

/// The index of the first of `runs` that ends after `line`: the run that holds it, or the first
/// run after it, or `runs.size()`. A run covers `count` lines from `first`, where `first` and
/// `count` name the run's fields; the runs lie in line order, so their ends rise (neighbours may
/// share a line).
template <class Run, class Line>
std::size_t firstRunEndingAfter(std::span<const Run> runs, unsigned line, Line Run::*first, Line Run::*count) {
    const auto found = std::partition_point(runs.begin(), runs.end(), [&](const Run& run) {
        return unsigned{run.*first} + unsigned{run.*count} <= line;
    });
    return static_cast<std::size_t>(found - runs.begin());
}

/// The first of `runs` that holds `line`, or null (the same runs as above).
template <class Run, class Line>
const Run* runHolding(std::span<const Run> runs, unsigned line, Line Run::*first, Line Run::*count) {
    const std::size_t index = firstRunEndingAfter(runs, line, first, count);
    return index < runs.size() && runs[index].*first <= line ? &runs[index] : nullptr;
}

} // namespace znl
