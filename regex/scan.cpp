// Byte scans with the compiler's portable vector types; the tail of a line goes byte by byte.
#include "regex/scan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace znl::regex {

namespace {
using Block = unsigned char __attribute__((vector_size(16)));

// The copy through memcpy lets `at` have any alignment, which the scan needs because p and p +
// distance are arbitrary offsets. All sixteen bytes from `at` must be readable.
Block load(const unsigned char* at) {
    Block block;
    std::memcpy(&block, at, sizeof block);
    return block;
}

Block broadcast(unsigned char c) {
    Block block;
    std::memset(&block, c, sizeof block);
    return block;
}

/// The first lane of a comparison's result that holds a hit, or sizeof(Block) when none does: a
/// hit lane is a byte of all ones, so the lowest set bit of a half, over eight, is its lane.
template <class Hits> std::size_t firstLane(const Hits& hits) {
    std::uint64_t halves[2];
    std::memcpy(halves, &hits, sizeof halves);
    if (halves[0])
        return static_cast<std::size_t>(__builtin_ctzll(halves[0]) / 8);
    if (halves[1])
        return 8 + static_cast<std::size_t>(__builtin_ctzll(halves[1]) / 8);
    return sizeof(Block);
}
} // namespace

std::size_t findPair(const unsigned char* text, std::size_t from, std::size_t end, BytePair first, BytePair last,
                     std::size_t distance) {
    if (distance >= end)
        return end;
    const std::size_t limit = end - distance;
    const Block firstA = broadcast(first.a);
    const Block firstB = broadcast(first.b);
    const Block lastA = broadcast(last.a);
    const Block lastB = broadcast(last.b);
    // The first hit among the sixteen positions from p, or none.
    auto block = [&](std::size_t p, std::size_t& hit) {
        const Block head = load(text + p);
        const Block tail = load(text + p + distance);
        const std::size_t lane = firstLane(((head == firstA) | (head == firstB)) & ((tail == lastA) | (tail == lastB)));
        if (lane == sizeof(Block))
            return false;
        hit = p + lane;
        return true;
    };
    std::size_t p = from;
    std::size_t hit = end;
    if (p + sizeof(Block) <= limit) {
        for (; p + sizeof(Block) <= limit; p += sizeof(Block))
            if (block(p, hit))
                return hit;
        // The last block overlaps positions already seen, which hold no hit.
        return p < limit && block(limit - sizeof(Block), hit) ? hit : end;
    }
    for (; p < limit; ++p)
        if (first.has(text[p]) && last.has(text[p + distance]))
            return p;
    return end;
}

std::size_t findInRanges(const unsigned char* text, std::size_t from, std::size_t end, const ByteRange* ranges,
                         int count) {
    // A byte c lies in [low, high] when c - low, wrapping, is at most high - low.
    Block lows[kMaxScanRanges];
    Block widths[kMaxScanRanges];
    for (int i = 0; i < count; ++i) {
        lows[i] = broadcast(ranges[i].low);
        widths[i] = broadcast(static_cast<unsigned char>(ranges[i].high - ranges[i].low));
    }
    std::size_t p = from;
    for (; p + sizeof(Block) <= end; p += sizeof(Block)) {
        const Block block = load(text + p);
        auto hits = (block - lows[0]) <= widths[0];
        for (int i = 1; i < count; ++i)
            hits |= (block - lows[i]) <= widths[i];
        if (const std::size_t lane = firstLane(hits); lane != sizeof(Block))
            return p + lane;
    }
    for (; p < end; ++p)
        for (int i = 0; i < count; ++i)
            if (static_cast<unsigned char>(text[p] - ranges[i].low) <= ranges[i].high - ranges[i].low)
                return p;
    return end;
}

std::size_t lastByte(const unsigned char* text, std::size_t end, BytePair pair) {
    // Uses -1 for "not found", so that the maximum below prefers any real position, even 0.
    const auto lastOf = [&](unsigned char c) -> std::ptrdiff_t {
        const void* hit = end ? ::memrchr(text, c, end) : nullptr;
        return hit ? static_cast<const unsigned char*>(hit) - text : -1;
    };
    const std::ptrdiff_t last = std::max(lastOf(pair.a), pair.b == pair.a ? -1 : lastOf(pair.b));
    return last < 0 ? end : static_cast<std::size_t>(last);
}

} // namespace znl::regex
