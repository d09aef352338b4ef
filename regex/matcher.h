// Running a compiled pattern against one line or a block of lines: the backtracking machine and its
// candidate filters.
#pragma once

#include "regex/program.h"
#include "regex/regular_expression.h"

#include <cstddef>

namespace znl::regex {

/// ASCII letters, digits and `_`; nothing from 0x80 up.
inline bool isWordCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// What the wide searches answer on an error; the message is in the expression.
inline constexpr int kSearchFailed = -1;
inline constexpr const char* kLineTooLong = "The line is too long for this search.";
inline constexpr const char* kTooComplex = "The pattern is too complex for this line.";

/// The leftmost match that begins at or after `start` in `line[0, length)`, which need not end in a
/// NUL and may hold NUL bytes: 1 with its offsets, 0 for none, `kSearchFailed` after a report.
int searchForward(REGULAR_EXPRESSION& expression, const char* line, std::size_t length, std::size_t start,
                  bool skip, std::size_t& matchStart, std::size_t& matchEnd);
/// The match whose last character lies nearest before or at `start` (the line's last character
/// when `start` lies beyond it), with the line counting as ending there; answers as `searchForward`.
int searchBackward(REGULAR_EXPRESSION& expression, const char* line, std::size_t length, std::size_t start,
                   std::size_t& matchStart, std::size_t& matchEnd);

/// Where a line of a block ends: at its '\n', or also before a CR right in front of it.
enum class LineEnds { Lf, CrLf };

/// The line of a block that a search stopped at.
struct BlockLine {
    int answer;            ///< 1: it holds a match; `kSearchFailed` after a report; 0: no line from the start on does
    std::size_t candidate; ///< the offset the line's match was found from; the text's length for no line
    std::size_t lineStart; ///< the line, without its line end
    std::size_t lineEnd;
};

/// In `text[0, length)`, lines separated by '\n' (with `LineEnds::CrLf`, a CR right before a '\n'
/// belongs to the line end, as in a CRLF file; a CR elsewhere, also at the text's end, to its line):
/// the first line, from `start` on, that holds a match or that the pattern is too complex for.
/// Failing to open the operation answers `kSearchFailed` with an empty line at `start`.
BlockLine findLine(REGULAR_EXPRESSION& expression, const char* text, std::size_t length, std::size_t start,
                   LineEnds ends);

/// What `LineSearch::nextTrial` answers when every trial left fails.
inline constexpr std::size_t kNoTrial = ~std::size_t{0};

/// How one attempt at a start position ended; an abandoned one has reported why.
enum class Attempt { Failed, Matched, Abandoned };

/// One search of one line with the flags of the open operation. The line counts as ending at `end`
/// (a backward search ends it early): nothing matches beyond, and `$` and `\>` match there.
/// Positions are offsets from the line's first character. A search of a block of lines separated
/// by '\n' only names candidates, each inside its line.
class LineSearch {
public:
    LineSearch(REGULAR_EXPRESSION& expression, const char* line, std::size_t end, bool block = false);

    /// One past the last position where a match may begin, at most the line's end: a match needs
    /// the pattern's minimum width, and every character that every match holds at or after its
    /// start. Every position from there on would fail, so stopping there never changes a result;
    /// without it a long pattern on a long line fails at every start, each time after a long try.
    std::size_t startLimit() const;
    /// The first position at or after `from` where a match may begin, or `end`: the prefix (or one
    /// of the alternatives' prefixes), the first bytes and the character at a fixed distance fit.
    /// Every position it passes over would fail, so using it never changes a result.
    std::size_t nextCandidate(std::size_t from) const;
    /// `nextCandidate` over many lines separated by '\n', where `^` matches behind each '\n'.
    std::size_t nextCandidateInBlock(std::size_t from) const;
    /// Matches the program at `start`, trying repetitions longest first (shortest first in
    /// shortest mode) and alternatives from the left; on a match the expression holds the
    /// subexpressions the matching path recorded. A pattern with group repeats or back-references
    /// gets a work budget per attempt, and is abandoned with "The pattern is too complex for this
    /// line." when it is spent.
    Attempt matchAt(std::size_t start, std::size_t& matchEnd);
    /// After `matchAt(start)` failed: the earliest later position that may still begin a match.
    std::size_t resumeAfterFailure(std::size_t start) const;

private:
    /// The first position at or after `from` that the prefix and first-byte filters let through.
    std::size_t prefixCandidate(std::size_t from) const;
    std::size_t unanchoredCandidate(std::size_t from) const;
    /// The first place in [from, limit) of `text`, or `end`.
    std::size_t findText(const Prefix& text, std::size_t from, std::size_t limit) const;
    /// The first place at or after `from` of one of the alternatives' prefixes, or `end`.
    std::size_t findAlternative(std::size_t from) const;
    /// Whether `text` can be scanned for with the case flag of this search.
    bool usable(const Prefix& text) const;
    std::size_t firstByteCandidate(std::size_t from) const;
    /// A start that `Filters::runEnd` lets through: the next byte that ends a run, moved back
    /// over the run's characters (no further than `from`, nor in a block over a '\n', where a
    /// run that held it would move back over all the lines before, again for each of them).
    std::size_t runEndCandidate(std::size_t from) const;
    /// The first place in [from, limit) of a byte of `bytes`, or `end`.
    std::size_t findByte(BytePair bytes, std::size_t from, std::size_t limit) const;
    std::size_t repeat(const Step& step, std::size_t position) const;
    /// The first trial of the repeat `pc` started at `position` with `count` repetitions, from
    /// `trial` on towards fewer repetitions (more in shortest mode), that the memo, the repeat's
    /// follow set and the ranges known to fail let through, or `kNoTrial`. Notes that the rest
    /// fails at the trials passed over and from `failedFrom`, the last one that failed.
    std::size_t nextTrial(std::size_t pc, std::size_t position, std::size_t trial, std::size_t failedFrom,
                          std::size_t count);
    bool assertAt(ReAtomKind kind, std::size_t position) const;
    bool textAt(const Step& step, std::size_t position) const;
    bool sameText(std::size_t position, std::size_t from, std::size_t length) const;
    bool prefixAt(const Prefix& prefix, std::size_t position) const;
    bool push(const Choice& choice);
    /// Changes a value of the path's state so that going back to a choice restores it.
    bool set(std::size_t slot, std::size_t value);
    void undo(std::size_t height);
    /// Hands the matching path's subexpressions to the expression.
    void record();

    REGULAR_EXPRESSION& expression_;
    Program& program_;
    const unsigned char* line_;
    std::size_t end_;
    const unsigned char* upper_;
    bool caseSensitive_;
    bool shortest_;
    bool block_;
    bool memoPrepared_ = false;
    bool memoCoversLine_ = true; ///< the memo has a bit for every position of the line
    std::size_t firstCount_ = 0; ///< repetitions of the first step in the last attempt
    std::size_t choiceCount_ = 0;
    std::size_t trailCount_ = 0;
};

} // namespace znl::regex
