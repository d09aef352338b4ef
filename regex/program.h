// The matcher's working form of a compiled atom list: a flat array of instructions for a
// backtracking machine, prepared character sets, the candidate filters, and scratch storage sized at
// compile time so that a search of a pattern without group repeats allocates nothing.
#pragma once

#include "regex/regular_expression.h"
#include "regex/scan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace znl::regex {

/// 256 bits, one per byte value.
struct ByteSet {
    std::uint64_t bits[4];

    bool has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
    void add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
    void addAll(const ByteSet& other) {
        for (int i = 0; i < 4; ++i)
            bits[i] |= other.bits[i];
    }
    int count() const;
};

enum class Op : std::uint8_t {
    Run,       ///< `min`..`max` repetitions of a one-character atom, or one text atom
    Assert,    ///< `^`, `$`, `\<` or `\>`
    Open,      ///< records where subexpression `number` begins
    Close,     ///< records where it ends
    BackReference, ///< the text subexpression `number` matched, once more
    Split,     ///< tries the next instruction, and on failure `target`
    Jump,      ///< goes on at `target`
    LoopEnter, ///< starts repeating the body behind it `min`..`max` times; `target` is its LoopNext
    LoopNext,  ///< ends one repetition of the body that starts behind `target`
    Match,
};

/// The most repetitions of `*`, `\+` and `\{m,\}`: as many as the line holds.
inline constexpr std::size_t kNoMost = ~std::size_t{0};

/// One instruction.
struct Step {
    Op op;
    ReAtomKind kind; ///< Run and Assert: the atom kind
    std::size_t min;
    std::size_t max; ///< `kNoMost` for a repeat without a most
    std::size_t width; ///< Run: characters one repetition consumes (a text's true length)
    /// The fewest characters that every way from here to the match consumes: where fewer remain,
    /// nothing from here on can match.
    std::size_t minimumRest;
    unsigned char character; ///< ATOM_CHAR
    unsigned char upper;     ///< ATOM_CHAR: its upper case by Windows-1252
    const ByteSet* members;  ///< ATOM_CLASS: the bytes it matches
    /// Run of one character that makes choices, followed by a run that needs a character: the bytes
    /// that one can begin with, [0] ignoring case and [1] exactly; trials that leave another byte
    /// next are not worth making. Null otherwise.
    const ByteSet* follow;
    /// With `follow`: its one byte, or -1 when it holds several; a backward scan finds it by memrchr.
    std::int16_t soleFollow[2];
    const char* text;        ///< ATOM_TEXT
    std::uint16_t number;    ///< Open, Close, BackReference: the subexpression; LoopEnter, LoopNext: the loop
    std::uint32_t target;    ///< Split, Jump, LoopEnter, LoopNext
    /// Every path to the match runs this instruction (it stands in no alternative and no
    /// repeat that may run zero times).
    bool mandatory;
    /// Row of the failure memo, or -1: only instructions that several paths can reach at one
    /// position, and whose result depends on the position alone, get one.
    int memoRow;
};

/// Positions [low, high] of a line; empty when low > high.
struct PositionRange {
    std::size_t low;
    std::size_t high;
};

/// Failed (instruction, position) pairs of the current search. Where an instruction's result at a
/// position depends only on the line, its end and the flags, which stay fixed during one search, a
/// pair that failed once fails again; remembering it keeps patterns like "a*a*a*a*b" linear instead of
/// exponential. Skipping a failed trial skips only its subexpression recordings, which belong to a
/// path that failed.
struct FailureMemo {
    /// The fewest positions a row holds, and the most bytes all rows together may take: a longer
    /// line is covered by a window that moves forward with the search.
    static constexpr std::size_t kLeastSpan = 65536;
    static constexpr std::size_t kMostBytes = std::size_t{32} << 20;

    std::uint64_t* rows = nullptr; ///< `words` words per memoized instruction
    int rowCount = 0;
    std::size_t span = 0; ///< positions [base, base + span) have bits
    std::size_t words = 0;
    std::size_t base = 0;
    std::size_t dirtyLow = 0; ///< offsets set since the last clear
    std::size_t dirtyHigh = 0;
    /// Per row: a range of positions where the instruction is known to fail as a whole, found by
    /// the repeat before it, so that the next start's repeat passes over it in one step instead of
    /// trying every position again (which made `x.*y` quadratic on a long line with many x's).
    PositionRange* known = nullptr;

    bool failed(int row, std::size_t position) const {
        const std::size_t offset = position - base;
        return offset < span && (rows[row * words + offset / 64] >> (offset % 64)) & 1;
    }
    void markFailed(int row, std::size_t position) {
        const std::size_t offset = position - base;
        if (offset >= span)
            return;
        rows[row * words + offset / 64] |= std::uint64_t{1} << (offset % 64);
        if (offset < dirtyLow)
            dirtyLow = offset;
        if (offset > dirtyHigh)
            dirtyHigh = offset;
    }
    /// Adds [low, high] to what row `row` knows, or puts it in place of a range it does not touch.
    void noteFailed(int row, std::size_t low, std::size_t high) {
        PositionRange& range = known[row];
        if (range.low <= range.high && low <= range.high + 1 && range.low <= high + 1)
            range = PositionRange{std::min(low, range.low), std::max(high, range.high)};
        else
            range = PositionRange{low, high};
    }
    /// Forgets the bits and starts the window at `position`.
    void restart(std::size_t position);
    /// Forgets everything before the search of a line of `length` characters, and lets the rows
    /// cover the whole line when that fits in `kMostBytes`; false when they do not cover it.
    bool prepare(std::size_t length);
};

/// Characters a match begins with (after zero-width instructions), compared as their step
/// compares: ATOM_CHAR folds by Windows-1252, ATOM_TEXT by ASCII only. Arrays indexed by case flag
/// hold [0] for searches that ignore case and [1] for exact ones.
struct Prefix {
    const char* text;
    std::size_t length;
    ReAtomKind kind;
    /// The case variants of the first and last characters; false when one has more than two.
    bool pairs[2];
    BytePair first[2];
    BytePair last[2];
};

/// What every match must look like, used to pass over start positions and lines that cannot match.
struct Filters {
    static constexpr std::size_t kMaxRequired = 4;
    static constexpr std::size_t kMaxAlternatives = 8;

    /// Every match begins with the line's first character.
    bool anchored;
    /// The bytes a match can begin with; absent when the pattern can match without consuming.
    bool hasFirstBytes;
    ByteSet firstBytes[2];
    int firstByteCount[2];
    unsigned char soleFirstByte[2]; ///< the byte, when the set holds exactly one
    /// The set as ranges of bytes when it takes at most `kMaxScanRanges`, for a vector scan; 0 when
    /// it takes more.
    int scanRangeCount[2];
    ByteRange scanRanges[2][kMaxScanRanges];
    /// The prefix of every match; its length is 0 when matches begin differently.
    Prefix prefix;
    /// A pattern that begins with a repeat of one character that may run zero times, followed by
    /// a character the repeat never takes (`a*b`, ` *=`): every match begins a run of `runBytes`
    /// that ends on a byte of `runEnd`, so a start is looked for from there backwards.
    bool hasRunEnd[2];
    BytePair runEnd[2];
    ByteSet runBytes[2];
    /// A pattern of alternatives that each begin with a prefix: every match begins with one of them.
    std::size_t alternativeCount;
    Prefix alternatives[kMaxAlternatives];
    /// The longest run of characters that every match holds in a row, when it is longer than the
    /// prefix: a line that lacks it holds no match.
    Prefix literal;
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

/// A place to go back to when the path taken from it fails.
struct Choice {
    enum Kind : std::uint8_t { Repeat, Branch, LoopBody, LoopExit, Remember };
    Kind kind;
    std::uint32_t pc;    ///< Repeat, Remember: the instruction; Branch, LoopBody, LoopExit: where to go on
    std::size_t trial;   ///< Repeat: the repetitions the current trial starts behind
    std::size_t count;   ///< Repeat: the repetitions made; LoopBody: the loop
    std::size_t position;
    std::size_t trail; ///< the trail's height when the choice was made
};

/// One undone change of the path's state (a subexpression bound, a loop's count).
struct TrailEntry {
    std::size_t slot;
    std::size_t value;
};

/// The state of one path: where subexpressions 1..9 begin and end, the last one recorded, and each
/// loop's repetitions and where its current repetition began.
struct PathState {
    static constexpr std::size_t kUnset = ~std::size_t{0};
    static constexpr std::size_t kStart = 0;      ///< + number
    static constexpr std::size_t kEnd = 10;       ///< + number
    static constexpr std::size_t kRecorded = 20;  ///< the number of the last subexpression recorded
    static constexpr std::size_t kLoops = 21;     ///< + 2 * loop: its count, then its repetition's start
    static std::size_t slots(std::size_t loopCount) { return kLoops + 2 * loopCount; }
};

struct Program {
    Step* steps;
    std::size_t stepCount;
    std::size_t loopCount;
    /// Group repeats or back-references: a path's work is no longer bounded by the memo, so one
    /// search has a work budget.
    bool bounded;
    FailureMemo memo;
    Filters filters;
    const unsigned char* upper; ///< Windows-1252 upper case of every byte
    WideSpan spans[10];         ///< 0: the last match; 1..9: its subexpressions
    std::size_t* state;         ///< PathState::slots(loopCount) values
    /// The backtracking stacks; they hold every path of a pattern without group repeats, and grow
    /// for the others.
    Choice* choices;
    std::size_t choiceCapacity;
    TrailEntry* trail;
    std::size_t trailCapacity;
};

/// Null when memory runs out.
Program* buildProgram(const RE_ATOM* atoms);
void releaseProgram(Program* program);
/// Doubles the room of a backtracking stack; false when memory runs out.
bool growChoices(Program& program);
bool growTrail(Program& program);

/// Upper case by Windows-1252 for every byte value.
const unsigned char* ansiUpperTable();
inline unsigned char asciiUpper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

} // namespace znl::regex
