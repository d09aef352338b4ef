// Fast byte scans over a line for the matcher's candidate filter: a character pair at a fixed
// distance and bytes of a few ranges, sixteen positions at a time, and the last place of one character.
#pragma once

#include <cstddef>

namespace znl::regex {

/// The bytes one character may appear as: itself, and its other case when the search ignores case.
struct BytePair {
    unsigned char a;
    unsigned char b;

    bool has(unsigned char c) const { return c == a || c == b; }
};

/// The first position p in [from, end - distance) with `first` at p and `last` at p + distance, or
/// `end`. Reads nothing at or beyond `end`.
std::size_t findPair(const unsigned char* text, std::size_t from, std::size_t end, BytePair first, BytePair last,
                     std::size_t distance);

/// The bytes from `low` to `high`.
struct ByteRange {
    unsigned char low;
    unsigned char high;
};

/// The most ranges `findInRanges` looks for at once.
inline constexpr int kMaxScanRanges = 8;

/// The first position in [from, end) whose byte lies in one of `ranges[0..count)`, or `end`;
/// `count` is 1 to `kMaxScanRanges`.
std::size_t findInRanges(const unsigned char* text, std::size_t from, std::size_t end, const ByteRange* ranges,
                         int count);

/// The last position in [0, end) that holds a byte of `pair`, or `end` when none does.
std::size_t lastByte(const unsigned char* text, std::size_t end, BytePair pair);

} // namespace znl::regex
