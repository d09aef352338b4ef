// Byte scanning with SSE2, which every x86-64 processor has; other machines take the plain loops.
#include "grep/block_scan.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace znl::grep {

namespace {

/// How common a byte is in source code and prose, higher for the more common: the finder keys on
/// the two rarest bytes of its literal, so that few places of a block need a closer look.
int commonness(unsigned char c) {
    if (c == ' ' || c == '\t')
        return 100;
    // Tested ahead of the whole a-z range, which would otherwise give these letters 60.
    if (c == 'e' || c == 't' || c == 'a' || c == 'o' || c == 'i' || c == 'n' || c == 's' || c == 'r')
        return 80;
    if (c >= 'a' && c <= 'z')
        return 60;
    if (c == '_' || c == '(' || c == ')' || c == ';' || c == ',' || c == '*' || c == '.' || c == '=')
        return 50;
    if (c >= 'A' && c <= 'Z')
        return 40;
    if (c >= '0' && c <= '9')
        return 40;
    if (c < 0x80)
        return 20;
    return 10;
}

bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

std::size_t countLineFeeds(const char* begin, const char* end) {
    std::size_t count = 0;
    const char* at = begin;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (end - at >= 16) {
        // Up to 255 rounds of byte counters, then summed into the total.
        __m128i counters = zero;
        // A match compares as 0xFF, that is -1, so subtracting it adds one to that byte's counter.
        // A counter holds at most 255, hence 255 rounds (4080 bytes): one more match would wrap it
        // to 0.
        for (int round = 0; round < 255 && end - at >= 16; ++round, at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, feed));
        }
        // Sums the eight counters of each half into a 64-bit lane. A half comes to at most 8 * 255
        // = 2040, so the low 32 bits of each lane hold it whole.
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; at < end; ++at)
        count += *at == '\n';
    return count;
}

LiteralFinder::LiteralFinder(std::string literal, bool ignoreAsciiCase) : literal_(std::move(literal)) {
    folds_.resize(literal_.size());
    for (std::size_t i = 0; i < literal_.size(); ++i) {
        const auto c = static_cast<unsigned char>(literal_[i]);
        // Only letters fold: OR with 0x20 would also make '[' (0x5B) equal to '{' (0x7B).
        const bool fold = ignoreAsciiCase && isAsciiLetter(c);
        folds_[i] = static_cast<char>(fold ? 0x20 : 0);
        if (fold)
            literal_[i] = static_cast<char>(c | 0x20);
    }
    for (std::size_t i = 1; i < literal_.size(); ++i)
        if (commonness(static_cast<unsigned char>(literal_[i])) <
            commonness(static_cast<unsigned char>(literal_[first_])))
            first_ = i;
    // Starts the second key apart from the first when there are two bytes or more. For "int_x" the
    // first key is '_' at 3 (50); the second starts at 0 (80) and moves to 'x' at 4 (60). A
    // one-byte literal uses position 0 for both.
    second_ = first_ == 0 && literal_.size() > 1 ? 1 : 0;
    for (std::size_t i = 0; i < literal_.size(); ++i)
        if (i != first_ && commonness(static_cast<unsigned char>(literal_[i])) <
                               commonness(static_cast<unsigned char>(literal_[second_])))
            second_ = i;
}

// Needs literal_.size() readable bytes at `at`; find() passes no start beyond its `last`.
bool LiteralFinder::matchesAt(const char* at) const {
    for (std::size_t i = 0; i < literal_.size(); ++i)
        if ((at[i] | folds_[i]) != literal_[i])
            return false;
    return true;
}

const char* LiteralFinder::find(const char* begin, const char* end) const {
    const std::size_t length = literal_.size();
    if (length == 0 || static_cast<std::size_t>(end - begin) < length)
        return end;
    // Candidate starts run from begin to last; the two key bytes of a start lie within the block.
    const char* const last = end - length;
    const char* at = begin;
#if defined(__SSE2__)
    const __m128i firstByte = _mm_set1_epi8(literal_[first_]);
    const __m128i firstFold = _mm_set1_epi8(folds_[first_]);
    const __m128i secondByte = _mm_set1_epi8(literal_[second_]);
    const __m128i secondFold = _mm_set1_epi8(folds_[second_]);
    // Both loads stay inside the block: the highest start tried is last - 1, and a key position is
    // at most length - 1.
    while (last - at >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + first_));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + second_));
        const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstFold), firstByte),
                                           _mm_cmpeq_epi8(_mm_or_si128(b, secondFold), secondByte));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        // Bit i stands for the start at + i. Taking the lowest bit first makes the first full
        // match the earliest one.
        while (mask != 0) {
            const char* start = at + __builtin_ctz(mask);
            if (matchesAt(start))
                return start;
            mask &= mask - 1;
        }
        at += 16;
    }
#endif
    // At most 16 starts remain after the vector loop, `last` itself included; without SSE2 this
    // loop tries them all.
    for (; at <= last; ++at)
        if (matchesAt(at))
            return at;
    return end;
}

// The places point into the block's memory, so they mean nothing once that memory is refilled or
// moved.
void FirstOfLiterals::newBlock() { std::fill(next_.begin(), next_.end(), nullptr); }

const char* FirstOfLiterals::find(const char* begin, const char* end) {
    const char* first = end;
    for (std::size_t i = 0; i < finders_.size(); ++i) {
        // A place still ahead of `begin` remains the literal's next one. A literal not found holds
        // `end`, so it is not scanned for again in this block; `end` must therefore stay the same
        // between calls.
        if (!next_[i] || next_[i] < begin)
            next_[i] = finders_[i].find(begin, end);
        first = std::min(first, next_[i]);
    }
    return first;
}

} // namespace znl::grep
