// The matcher's working form of a compiled atom list: a flat array of steps, prepared character
// sets, the first-character filter, and scratch storage sized at compile time so that a search
// allocates nothing.
#pragma once

#include "regex/regular_expression.h"
#include "regex/scan.h"

#include <cstddef>
#include <cstdint>

namespace znl::regex {

/// 256 bits, one per byte value.
struct ByteSet {
    std::uint64_t bits[4];

    bool has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
    void add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
    int count() const;
};

/// One atom as the matcher runs it.
struct Step {
    ReAtomKind kind;
    std::uint8_t min;
    std::uint8_t max;
    std::size_t width; ///< for ATOM_TEXT the text's true length, which the atom's 16-bit field may not hold
    /// The fewest characters that this step and every step behind it consume together: where fewer
    /// remain, the rest of the list cannot match.
    std::size_t minimumRest;
    unsigned char character; ///< ATOM_CHAR
    unsigned char upper;     ///< ATOM_CHAR: its upper case by Windows-1252
    const ByteSet* members; ///< ATOM_CLASS: the bytes it matches
    const char* text;      ///< ATOM_TEXT
    std::uint16_t subexpr; ///< ATOM_SUBEXPR_OPEN / ATOM_SUBEXPR_CLOSE
    /// Row of the failure memo, or -1. Only steps that can be reached at one position along
    /// several paths (a choice point before them) and whose own trials branch (a choice point at
    /// or behind them) get one.
    int memoRow;
};

/// The matcher's position in one step of the list while it tries the rest behind it.
struct Frame {
    std::size_t position;
    std::uint16_t count; ///< repetitions made
    std::uint16_t trial; ///< repetitions the current trial of the rest starts behind
};

/// Failed (step, position) pairs of the current search. A step's result at a position depends only
/// on the line, its end and the flags, which stay fixed during one search, so a pair that failed once
/// fails again; remembering it keeps patterns like "a*a*a*a*b" linear instead of exponential.
/// Skipping a failed trial skips only its subexpression recordings, which the successful path
/// overwrites anyway: it runs through every atom and records last.
struct FailureMemo {
    /// Positions [base, base + kSpan) have bits; the window moves forward with the search.
    static constexpr std::size_t kSpan = 65536;
    static constexpr std::size_t kWords = kSpan / 64;

    std::uint64_t* rows = nullptr; ///< kWords words per memoized step
    int rowCount = 0;
    std::size_t base = 0;
    std::size_t dirtyLow = kSpan; ///< offsets set since the last clear
    std::size_t dirtyHigh = 0;

    bool failed(int row, std::size_t position) const {
        const std::size_t offset = position - base;
        return offset < kSpan && (rows[row * kWords + offset / 64] >> (offset % 64)) & 1;
    }
    void markFailed(int row, std::size_t position) {
        const std::size_t offset = position - base;
        if (offset >= kSpan)
            return;
        rows[row * kWords + offset / 64] |= std::uint64_t{1} << (offset % 64);
        if (offset < dirtyLow)
            dirtyLow = offset;
        if (offset > dirtyHigh)
            dirtyHigh = offset;
    }
    /// Forgets everything and starts the window at `position`.
    void restart(std::size_t position);
};

/// What every match must look like, used to pass over start positions and lines that cannot match.
/// Arrays indexed by case flag hold [0] for searches that ignore case and [1] for exact ones.
struct Filters {
    static constexpr std::size_t kMaxRequired = 4;

    /// Every match begins with the line's first character.
    bool anchored;
    /// The bytes a match can begin with; absent when the pattern can match without consuming.
    bool hasFirstBytes;
    ByteSet firstBytes[2];
    int firstByteCount[2];
    unsigned char soleFirstByte[2]; ///< the byte, when the set holds exactly one
    /// Characters every match begins with (after zero-width atoms), compared as their step
    /// compares: ATOM_CHAR folds by Windows-1252, ATOM_TEXT by ASCII only.
    const char* prefix;
    std::size_t prefixLength;
    ReAtomKind prefixKind;
    /// The case variants of the prefix's first and last characters; false when one has more than two.
    bool prefixPairs[2];
    BytePair prefixFirst[2];
    BytePair prefixLast[2];
    /// Characters that every match holds somewhere behind the prefix, each once.
    std::size_t requiredCount[2];
    BytePair required[2][kMaxRequired];
    /// A character every match holds at a fixed distance from its start (the steps before it
    /// repeat a fixed number of times): the farthest one that differs from the pattern's first
    /// character, else the farthest. A start whose character at that distance differs fails, so
    /// `a\{4000\}b` on a line of a's tries no start at all.
    bool hasFixed[2];
    std::size_t fixedOffset;
    BytePair fixed[2];
};

/// A span of the searched line with a length of any size; the record's 16-bit spans mirror these
/// for the class face, and replacements are built from these.
struct WideSpan {
    const char* start;
    std::size_t length;
};

struct Program {
    Step* steps;
    std::size_t stepCount;
    Frame* frames;
    FailureMemo memo;
    Filters filters;
    const unsigned char* upper; ///< Windows-1252 upper case of every byte
    WideSpan spans[10];         ///< 0: the last match; 1..9: its subexpressions
};

/// Null when memory runs out.
Program* buildProgram(const RE_ATOM* atoms);
void releaseProgram(Program* program);

/// Upper case by Windows-1252 for every byte value.
const unsigned char* ansiUpperTable();
inline unsigned char asciiUpper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

} // namespace znl::regex
