// Forward and backward search of one line, candidates in a block of lines, and the machine that runs
// the instructions with its choices, trail and failure memo.
#include "regex/matcher.h"

#include "regex/compiler.h"
#include "regex/operation_lock.h"

#include <algorithm>
#include <cstring>

namespace znl::regex {

namespace {
/// A filter that lets most bytes through costs more than the attempts it saves.
constexpr int kWorthwhileFirstBytes = 128;
/// Instructions one attempt of a pattern with group repeats or back-references may run: far more
/// than any such pattern needs on a line it can match in reasonable time, and reached within some
/// milliseconds by one that backtracks exponentially.
constexpr std::size_t kWorkPerAttempt = std::size_t{1} << 22;
} // namespace

// Reads the case and shortest-match flags from the operation lock once, so it must be built inside
// an open operation, and `expression.program` must exist. `end` is where `$` holds and no byte at
// or behind it is matched, even when the memory goes on. `block` tells that the bytes hold several
// lines.
LineSearch::LineSearch(REGULAR_EXPRESSION& expression, const char* line, std::size_t end, bool block)
    : expression_(expression), program_(*expression.program), line_(reinterpret_cast<const unsigned char*>(line)),
      end_(end), upper_(program_.upper), caseSensitive_(operationLock().flags.caseSensitive),
      shortest_(operationLock().flags.shortestMatch), block_(block) {}

// `position` must not lie beyond `end_`: the room is worked out as `end_ - position`, which would
// wrap, while comparing it with the width cannot overflow.
bool LineSearch::textAt(const Step& step, std::size_t position) const {
    if (step.width > end_ - position)
        return false;
    const unsigned char* at = line_ + position;
    const auto* text = reinterpret_cast<const unsigned char*>(step.text);
    if (caseSensitive_)
        return std::memcmp(at, text, step.width) == 0;
    // Literal text folds case in ASCII only, while single characters and back-references go
    // through the `upper_` table. `prefixAt` has to keep the same distinction.
    for (std::size_t i = 0; i < step.width; ++i)
        if (asciiUpper(at[i]) != asciiUpper(text[i]))
            return false;
    return true;
}

// Compares what a group matched, at `from`, with the text at `position`. A length of 0 matches
// anywhere, so a back-reference to a group that matched nothing succeeds without moving.
bool LineSearch::sameText(std::size_t position, std::size_t from, std::size_t length) const {
    if (length > end_ - position)
        return false;
    if (caseSensitive_)
        return std::memcmp(line_ + position, line_ + from, length) == 0;
    for (std::size_t i = 0; i < length; ++i)
        if (upper_[line_[position + i]] != upper_[line_[from + i]])
            return false;
    return true;
}

// Counts how often the step's atom fits in a row at `position`, up to `max` and the end of the
// line, without looking at `min`, which the caller checks. For a text the answer is only 0 or 1,
// and the caller multiplies it by the step's width to get bytes.
std::size_t LineSearch::repeat(const Step& step, std::size_t position) const {
    const std::size_t limit = std::min<std::size_t>(step.max, end_ - position);
    const unsigned char* at = line_ + position;
    std::size_t n = 0;
    switch (step.kind) {
    case ATOM_ANY:
        return limit;
    case ATOM_CHAR:
        if (caseSensitive_)
            while (n < limit && at[n] == step.character)
                ++n;
        else
            while (n < limit && upper_[at[n]] == step.upper)
                ++n;
        return n;
    case ATOM_CLASS:
        while (n < limit && step.members->has(at[n]))
            ++n;
        return n;
    case ATOM_TEXT:
        return step.max > 0 && textAt(step, position);
    default:
        return 0;
    }
}

// Tests a place between two characters and consumes nothing. The order of the conditions matters:
// `position < end_` guards the read of `at[0]` and `position > 0` that of `at[-1]`, so both ends
// of the line count as non-word characters.
bool LineSearch::assertAt(ReAtomKind kind, std::size_t position) const {
    const unsigned char* at = line_ + position;
    switch (kind) {
    case ATOM_LINE_START:
        return position == 0;
    case ATOM_LINE_END:
        return position == end_;
    case ATOM_WORD_START:
        return position < end_ && isWordCharacter(at[0]) && (position == 0 || !isWordCharacter(at[-1]));
    case ATOM_WORD_END:
        return position > 0 && isWordCharacter(at[-1]) && (position == end_ || !isWordCharacter(at[0]));
    default:
        return false;
    }
}

// Adds a way to come back to. False means that the stack was full and could not grow, and the
// callers then abandon the attempt, since losing a choice could turn a match into a wrong "no
// match".
inline bool LineSearch::push(const Choice& choice) {
    if (choiceCount_ == program_.choiceCapacity && !growChoices(program_)) [[unlikely]]
        return false;
    program_.choices[choiceCount_++] = choice;
    return true;
}

// Changes a slot of the path's state and notes its old value on the trail for `undo`. State that
// must be restored on backtracking has to be written through here, not directly.
inline bool LineSearch::set(std::size_t slot, std::size_t value) {
    // With no choice to go back to, nothing will restore the old value.
    if (choiceCount_ > 0) {
        if (trailCount_ == program_.trailCapacity && !growTrail(program_))
            return false;
        program_.trail[trailCount_++] = TrailEntry{slot, program_.state[slot]};
    }
    program_.state[slot] = value;
    return true;
}

// Goes from the newest entry to the oldest, so a slot written twice gets its earliest value back:
// after 5, 7, 9 the trail holds 5 and 7, and undoing writes 7, then 5.
void LineSearch::undo(std::size_t height) {
    while (trailCount_ > height) {
        const TrailEntry& entry = program_.trail[--trailCount_];
        program_.state[entry.slot] = entry.value;
    }
}

// Turns the winning path's group offsets into pointers and lengths. A group that was not both
// opened and closed gets a null span. Span 0 is left to `storeMatch`, which knows the match's
// start.
void LineSearch::record() {
    const std::size_t* state = program_.state;
    const char* line = reinterpret_cast<const char*>(line_);
    for (std::size_t k = 1; k <= 9; ++k) {
        const std::size_t start = state[PathState::kStart + k];
        const std::size_t end = state[PathState::kEnd + k];
        program_.spans[k] = start != PathState::kUnset && end != PathState::kUnset ? WideSpan{line + start, end - start}
                                                                                    : WideSpan{nullptr, 0};
    }
    expression_.subexprCount = static_cast<std::uint16_t>(state[PathState::kRecorded]);
}

// Picks the next repeat count worth trying for the Run at `pc`, going up from `trial` for the
// shortest match and down from it otherwise, or `kNoTrial`. `failedFrom` is the count that failed
// last; the counts from there up to the answer go into the memo as one range. On the first call it
// equals `trial`, so nothing is noted unless counts are passed over.
std::size_t LineSearch::nextTrial(std::size_t pc, std::size_t position, std::size_t trial, std::size_t failedFrom,
                                  std::size_t count) {
    const Step& step = program_.steps[pc];
    // Only with one byte per repetition does each count correspond to a single position that the
    // memo and the follow set can be asked about.
    if (step.width != 1)
        return trial;
    const ByteSet* follow = step.follow ? &step.follow[caseSensitive_] : nullptr;
    FailureMemo& memo = program_.memo;
    const int row = program_.steps[pc + 1].memoRow;
    // Without a memo row the range 1 to 0 is empty, so no position falls into it and the jumps
    // below are never taken.
    const PositionRange known = row >= 0 ? memo.known[row] : PositionRange{1, 0};
    // Each trial passed over fails: its next byte cannot begin the rest, or the rest failed there.
    auto fails = [&](std::size_t at) {
        return (follow && !follow->has(line_[at])) || (row >= 0 && memo.failed(row, at));
    };
    std::size_t found = kNoTrial;
    if (shortest_) {
        for (std::size_t at = position + trial; at <= position + count;) {
            // A whole stretch known to have failed is crossed in one step, which keeps repeated
            // scans over a long run from growing quadratically.
            if (known.low <= at && at <= known.high)
                at = known.high + 1;
            else if (fails(at))
                ++at;
            else {
                found = at - position;
                break;
            }
        }
        // With `failedFrom` 2 and 5 found, the positions of counts 2 to 4 are noted as failed.
        // With nothing found, all up to `count` are.
        if (row >= 0 && position + failedFrom < position + (found == kNoTrial ? count + 1 : found))
            memo.noteFailed(row, position + failedFrom, position + (found == kNoTrial ? count + 1 : found) - 1);
        return found;
    }
    const std::size_t lowest = position + step.min;
    const int sole = follow ? step.soleFollow[caseSensitive_] : -1;
    for (std::size_t at = position + trial;;) {
        if (known.low <= at && at <= known.high) {
            // The known failures reach down to the smallest allowed count, so nothing is left to
            // try. Otherwise `known.low - 1` is still at least `lowest`, and the subtraction
            // cannot wrap.
            if (known.low <= lowest)
                break;
            at = known.low - 1;
            continue;
        }
        // The byte at `at` has just been rejected, so the search covers only `[lowest, at)`. A hit
        // goes round the loop again, because the memo may already know that place as failed.
        if (sole >= 0 && line_[at] != sole) {
            // Over a long run the one byte that can follow is found by memrchr, not byte by byte.
            const void* hit = ::memrchr(line_ + lowest, sole, at - lowest);
            if (!hit)
                break;
            at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - line_);
            continue;
        }
        if (!fails(at)) {
            found = at - position;
            break;
        }
        // Tested before the decrement, since `lowest` may be 0 and `at` is unsigned.
        if (at == lowest)
            break;
        --at;
    }
    // Going down, the failures lie above the count found: with `failedFrom` 6 and 3 found, counts
    // 4 to 6 are noted. With nothing found the range starts at `min`.
    const std::size_t lowestFailed = position + (found == kNoTrial ? step.min : found + 1);
    if (row >= 0 && lowestFailed <= position + failedFrom)
        memo.noteFailed(row, lowestFailed, position + failedFrom);
    return found;
}

// Tries the pattern at exactly `start`, following one path and returning to the latest open choice
// when it fails. `matchEnd` and the group spans are written only on a match. `Abandoned` means
// that a message has been reported and that it is unknown whether a match exists here.
Attempt LineSearch::matchAt(std::size_t start, std::size_t& matchEnd) {
    const Step* steps = program_.steps;
    FailureMemo& memo = program_.memo;
    // A search of a block only looks for candidates, so the memo is made ready for the line when
    // the first attempt needs it.
    if (!memoPrepared_) {
        memoCoversLine_ = memo.prepare(end_);
        memoPrepared_ = true;
    } else if (!memoCoversLine_ && start - memo.base >= memo.span / 2) {
        memo.restart(start);
    }
    std::size_t* state = program_.state;
    // The last attempt leaves its groups in the state, and a back-reference would otherwise read
    // them. Written directly, as there is no choice yet to restore them for.
    for (std::size_t k = 1; k <= 9; ++k)
        state[PathState::kStart + k] = state[PathState::kEnd + k] = PathState::kUnset;
    state[PathState::kRecorded] = 0;
    choiceCount_ = 0;
    trailCount_ = 0;
    // Beyond the memo's window a path is no longer bounded by it either.
    std::size_t budget = program_.bounded || !memoCoversLine_ ? kWorkPerAttempt : ~std::size_t{0};
    auto abandon = [&](const char* message) {
        report(message, nullptr);
        return Attempt::Abandoned;
    };

    std::size_t pc = 0;
    std::size_t position = start;
    for (;;) {
        if (--budget == 0)
            return abandon(kTooComplex);
        const Step& step = steps[pc];
        // Fails at once when the line has fewer bytes left than this step and those behind it need
        // at least. The room calculation in the Run case relies on this check having passed.
        bool failed = step.minimumRest > end_ - position;
        // A place where the rest has failed before is not tried again. Otherwise a marker goes
        // under all choices made from here on, so when backtracking reaches it, each of them has
        // been used up and the failure can be noted.
        if (!failed && step.memoRow >= 0) {
            failed = memo.failed(step.memoRow, position);
            if (!failed && !push(Choice{Choice::Remember, static_cast<std::uint32_t>(pc), 0, 0, position, trailCount_}))
                return abandon(kNoMemory);
        }
        if (!failed) {
            switch (step.op) {
            case Op::Run: {
                std::size_t count = repeat(step, position);
                // Kept before the count is cut down for the steps behind, because
                // `resumeAfterFailure` needs to know where the run of fitting characters really
                // ended.
                if (pc == 0)
                    firstCount_ = count;
                if (count < step.min) {
                    failed = true;
                    break;
                }
                // Repetitions that leave the instructions behind too little room are not worth a
                // trial; the room always holds `min` of them, since this one's minimum rest fitted.
                if (step.width > 0)
                    count = std::min(count, (end_ - position - steps[pc + 1].minimumRest) / step.width);
                // Nothing behind the run can fail, so the preferred count is final and no choice
                // needs to be stored.
                if (steps[pc + 1].op == Op::Match) {
                    const std::size_t trial = shortest_ ? step.min : count;
                    matchEnd = position + trial * step.width;
                    record();
                    return Attempt::Matched;
                }
                const std::size_t first = shortest_ ? step.min : count;
                // When `min` equals `count` there is just one count to try, and the next step
                // finds out by itself whether it fits.
                const std::size_t trial = step.min == count ? first : nextTrial(pc, position, first, first, count);
                if (trial == kNoTrial) {
                    failed = true;
                    break;
                }
                // The choice is kept only while other counts remain: smaller ones down to `min`,
                // or larger ones up to `count` for the shortest match. This also means that a
                // stored trial can be lowered or raised by one without leaving the range.
                if ((shortest_ ? trial < count : trial > step.min) &&
                    !push(Choice{Choice::Repeat, static_cast<std::uint32_t>(pc), trial, count, position, trailCount_}))
                    return abandon(kNoMemory);
                position += trial * step.width;
                ++pc;
                continue;
            }
            case Op::Assert:
                failed = !assertAt(step.kind, position);
                ++pc;
                break;
            case Op::Open:
                // Clearing the end makes a back-reference inside the group itself fail, also in a
                // later round of a repeat, where the end of the round before would still be set.
                if (!set(PathState::kStart + step.number, position) || !set(PathState::kEnd + step.number, PathState::kUnset) ||
                    !set(PathState::kRecorded, step.number - 1u))
                    return abandon(kNoMemory);
                ++pc;
                continue;
            case Op::Close:
                // The last one recorded, but an enclosing subexpression that ends later keeps the
                // nested ones counted.
                if (!set(PathState::kEnd + step.number, position) ||
                    !set(PathState::kRecorded, std::max<std::size_t>(state[PathState::kRecorded], step.number)))
                    return abandon(kNoMemory);
                ++pc;
                continue;
            case Op::BackReference: {
                // A group that has not been completed on this path makes the reference fail; it
                // does not count as empty.
                const std::size_t from = state[PathState::kStart + step.number];
                const std::size_t to = state[PathState::kEnd + step.number];
                failed = from == PathState::kUnset || to == PathState::kUnset || !sameText(position, from, to - from);
                if (!failed)
                    position += to - from;
                ++pc;
                break;
            }
            case Op::Split:
                // The way at `target` is put aside and the one right behind is followed first, so
                // alternatives are tried from left to right and the first that leads to a match
                // wins.
                if (!push(Choice{Choice::Branch, step.target, 0, 0, position, trailCount_}))
                    return abandon(kNoMemory);
                ++pc;
                continue;
            case Op::Jump:
                pc = step.target;
                continue;
            case Op::LoopEnter:
            case Op::LoopNext: {
                // Each loop owns two slots, the number of finished rounds and the position where
                // the current round began. The two instructions point at each other: with the
                // entry at 3 and the end at 7, both work out the body as 4 and the exit as 8.
                const std::size_t countSlot = PathState::kLoops + 2 * step.number;
                const std::size_t startSlot = countSlot + 1;
                const bool entering = step.op == Op::LoopEnter;
                const std::size_t body = entering ? pc + 1 : step.target + 1;
                const std::size_t exit = entering ? step.target + 1 : pc + 1;
                std::size_t count = entering ? 0 : state[countSlot] + 1;
                // A repetition that consumed nothing would be followed by the same ones forever.
                if (!entering && position == state[startSlot] && count >= step.min) {
                    pc = exit;
                    continue;
                }
                // Must come before the pushes below: the choice then stores a trail height that
                // includes this write, and the path resumed from it sees the new count.
                if (!set(countSlot, count))
                    return abandon(kNoMemory);
                if (count < step.min) {
                    pc = body;
                } else if (count >= step.max) {
                    pc = exit;
                    continue;
                } else if (!shortest_) {
                    // One more round is tried first and leaving the loop is kept for later. The
                    // round's start is set after this push, so going back to the choice undoes it.
                    if (!push(Choice{Choice::LoopExit, static_cast<std::uint32_t>(exit), 0, 0, position, trailCount_}))
                        return abandon(kNoMemory);
                    pc = body;
                } else {
                    // Leaving comes first here. The choice's `count` field carries the loop's
                    // number, because the start slot can only be set when the body is really
                    // entered, in the backtracking below.
                    if (!push(Choice{Choice::LoopBody, static_cast<std::uint32_t>(body), 0, step.number, position,
                                     trailCount_}))
                        return abandon(kNoMemory);
                    pc = exit;
                    continue;
                }
                if (!set(startSlot, position))
                    return abandon(kNoMemory);
                continue;
            }
            case Op::Match:
                matchEnd = position;
                record();
                return Attempt::Matched;
            }
            // Reached by the cases that end in `break`. A failed one may already have advanced
            // `pc`, which does no harm, since backtracking sets it anew.
            if (!failed)
                continue;
        }
        // The path failed: go back to the latest choice with another way left.
        for (;;) {
            if (choiceCount_ == 0)
                return Attempt::Failed;
            Choice& choice = program_.choices[choiceCount_ - 1];
            // All ways from this place have been used up, so the failure holds for later paths and
            // later starts too. The state is not undone here, as the next real choice below undoes
            // down to its own height.
            if (choice.kind == Choice::Remember) {
                memo.markFailed(steps[choice.pc].memoRow, choice.position);
                --choiceCount_;
                continue;
            }
            undo(choice.trail);
            if (choice.kind == Choice::Repeat) {
                const Step& repeated = steps[choice.pc];
                // The last count this choice can offer. Once it is handed out the choice is
                // dropped before the path goes on, so a later failure goes straight to the choice
                // below.
                const std::size_t last = shortest_ ? choice.count : repeated.min;
                const std::size_t failedTrial = choice.trial;
                const std::size_t trial = nextTrial(choice.pc, choice.position, shortest_ ? failedTrial + 1 : failedTrial - 1,
                                                    failedTrial, choice.count);
                if (trial == kNoTrial || trial == last)
                    --choiceCount_;
                if (trial == kNoTrial)
                    continue;
                // After the pop above the slot still holds its values, because nothing is pushed
                // before `position` and `pc` have been taken from it.
                choice.trial = trial;
                position = choice.position + trial * repeated.width;
                pc = choice.pc + 1;
                break;
            }
            // Copied before the pop, as the slot is free for the next push from then on.
            const Choice taken = choice;
            --choiceCount_;
            pc = taken.pc;
            position = taken.position;
            // Completes what the LoopNext and LoopEnter case left open for the shortest match: the
            // round that begins now needs its start for the check on empty rounds.
            if (taken.kind == Choice::LoopBody && !set(PathState::kLoops + 2 * taken.count + 1, position))
                return abandon(kNoMemory);
            break;
        }
    }
}

// Valid only right after `matchAt` failed at `start`, as it uses the run length that attempt left
// behind.
std::size_t LineSearch::resumeAfterFailure(std::size_t start) const {
    // The first step's run ended on a character it rejects and every rest behind it failed: a start
    // inside the run reaches no new place for the rest before the run's last `min` characters.
    const Step& first = program_.steps[0];
    // A run from 10 over 5 characters with `min` 1 goes on at max(11, 14) = 14. A run stopped by
    // `max` is excluded, because a later start could then reach further to the right.
    if (first.op == Op::Run && first.width == 1 && firstCount_ >= first.min && firstCount_ < first.max)
        return std::max(start + 1, start + firstCount_ - first.min);
    return start + 1;
}

// Has to accept all that the matching steps accept: ASCII folding as in `textAt` for a text, the
// table as in `repeat` otherwise. A stricter test would drop starts that match.
bool LineSearch::prefixAt(const Prefix& prefix, std::size_t position) const {
    const std::size_t length = prefix.length;
    if (length > end_ - position)
        return false;
    const unsigned char* at = line_ + position;
    const auto* text = reinterpret_cast<const unsigned char*>(prefix.text);
    if (caseSensitive_)
        return std::memcmp(at, text, length) == 0;
    for (std::size_t i = 0; i < length; ++i) {
        const bool same = prefix.kind == ATOM_TEXT ? asciiUpper(at[i]) == asciiUpper(text[i])
                                                   : upper_[at[i]] == upper_[text[i]];
        if (!same)
            return false;
    }
    return true;
}

// Gives the bound below which a match can begin, or 0 when the line cannot hold one. It looks at
// the whole line, so callers compute it once for all their starts.
std::size_t LineSearch::startLimit() const {
    const Filters& filters = program_.filters;
    const std::size_t width = program_.steps[0].minimumRest;
    if (width > end_)
        return 0;
    // With 10 bytes and a minimum of 3 the bound is 8, so the last start is 7. The cap at `end_`
    // matters for patterns that can match nothing: no attempt begins at the line's very end.
    std::size_t limit = std::min(end_, end_ - width + 1);
    // A required character lies behind the prefix, so at least the prefix's length after the start.
    const int exact = caseSensitive_ ? 1 : 0;
    const std::size_t prefixLength = filters.prefix.length;
    for (std::size_t i = 0; i < filters.requiredCount[exact]; ++i) {
        // Each required set must still occur behind the start. If its last place is 9 and the
        // prefix has 2 characters, the bound becomes 8, as a start at 7 puts the prefix on 7 and
        // 8.
        const std::size_t last = lastByte(line_, end_, filters.required[exact][i]);
        if (last == end_ || last < prefixLength)
            return 0;
        limit = std::min(limit, last - prefixLength + 1);
    }
    // A literal no longer than the prefix is not worth a scan of its own here, since the search
    // for candidates looks for the prefix anyway.
    if (usable(filters.literal) && filters.literal.length > prefixLength && findText(filters.literal, 0, end_) >= end_)
        return 0;
    // Some byte of this set stands at a fixed distance from the match's start: last seen at 9 with
    // an offset of 4, it allows starts up to 5.
    if (filters.hasFixed[exact]) {
        const std::size_t last = lastByte(line_, end_, filters.fixed[exact]);
        if (last == end_ || last < filters.fixedOffset)
            return 0;
        limit = std::min(limit, last - filters.fixedOffset + 1);
    }
    return limit;
}

// Returns the next start that passes the cheap filters, `from` itself included, or a value of at
// least `end_`. The filters may let a useless start through but must not skip one that could
// match.
std::size_t LineSearch::nextCandidate(std::size_t from) const {
    const Filters& filters = program_.filters;
    const int exact = caseSensitive_ ? 1 : 0;
    for (;; ++from) {
        from = prefixCandidate(from);
        if (from >= end_ || !filters.hasFixed[exact])
            return from;
        const std::size_t at = from + filters.fixedOffset;
        if (at >= end_)
            return end_; // later starts put it further beyond the end
        if (filters.fixed[exact].has(line_[at]))
            return from;
    }
}

// For a block of lines, where a candidate only has to lead to the right line and not lie beyond
// its first match.
std::size_t LineSearch::nextCandidateInBlock(std::size_t from) const {
    const Filters& filters = program_.filters;
    if (usable(filters.literal) && filters.literal.length > filters.prefix.length) {
        // The line around the next place of the literal every match holds.
        const std::size_t at = findText(filters.literal, from, end_);
        if (at >= end_)
            return end_;
        // The literal may stand anywhere in the match, so the answer goes back to the start of its
        // line, but not before `from`: a literal at 25 in a line that starts at 18 gives 18.
        const void* newline = at > from ? memrchr(line_ + from, '\n', at - from) : nullptr;
        return newline ? static_cast<std::size_t>(static_cast<const unsigned char*>(newline) - line_) + 1 : from;
    }
    if (!filters.anchored)
        return nextCandidate(from);
    // Only line starts: the next one whose first characters fit.
    if (from > 0 && from < end_ && line_[from - 1] != '\n') {
        const void* newline = std::memchr(line_ + from, '\n', end_ - from);
        from = newline ? static_cast<std::size_t>(static_cast<const unsigned char*>(newline) - line_) + 1 : end_;
    }
    for (; from < end_;) {
        // Line starts passed over by this scan do not fit the filter. A hit inside a line rules
        // out that whole line, because its own start was among those passed over.
        const std::size_t candidate = unanchoredCandidate(from);
        if (candidate >= end_ || candidate == from)
            return candidate;
        if (line_[candidate - 1] == '\n')
            return candidate;
        const void* next = std::memchr(line_ + candidate, '\n', end_ - candidate);
        from = next ? static_cast<std::size_t>(static_cast<const unsigned char*>(next) - line_) + 1 : end_;
    }
    return end_;
}

// For a single line, where an anchored pattern can begin at offset 0 only. Blocks handle the
// anchor in `nextCandidateInBlock`.
std::size_t LineSearch::prefixCandidate(std::size_t from) const {
    if (from >= end_)
        return end_;
    if (program_.filters.anchored)
        return from == 0 ? 0 : end_;
    return unanchoredCandidate(from);
}

// The first place of `text` that begins in `[from, limit)`, or `end_`. The text may run on beyond
// `limit`, but not beyond `end_`.
std::size_t LineSearch::findText(const Prefix& text, std::size_t from, std::size_t limit) const {
    const int exact = caseSensitive_ ? 1 : 0;
    const BytePair first = text.first[exact];
    if (from >= limit)
        return end_;
    if (text.length == 1 && first.a == first.b)
        return findByte(first, from, limit);
    // Positions below `limit` only: the pair scan reads up to the text's last character.
    const std::size_t readEnd = std::min(end_, limit + text.length - 1);
    for (;; ++from) {
        // Finds places where the first and the last character both fit; those in between are
        // compared only there, by `prefixAt`.
        from = findPair(line_, from, readEnd, first, text.last[exact], text.length - 1);
        if (from >= readEnd || from >= limit)
            return end_;
        if (prefixAt(text, from))
            return from;
    }
}

std::size_t LineSearch::findAlternative(std::size_t from) const {
    // The alternatives are looked for in windows that double, each only before the nearest place
    // found so far, so the scans together read about twice as far as the nearest place.
    const Filters& filters = program_.filters;
    // From 0 the windows are [0, 64), then [64, 192). Lowering `nearest` after each alternative
    // shortens the scan for the next one, and an alternative that begins in the window may end
    // behind it.
    for (std::size_t window = 64; from < end_; window *= 2) {
        const std::size_t limit = std::min(end_, from + window);
        std::size_t nearest = limit;
        for (std::size_t i = 0; i < filters.alternativeCount; ++i)
            nearest = std::min(nearest, findText(filters.alternatives[i], from, nearest));
        if (nearest < limit)
            return nearest;
        from = limit;
    }
    return end_;
}

// Depends on the case mode, so the same text can serve as a filter in one mode and be passed over
// for the next kind of filter in the other.
bool LineSearch::usable(const Prefix& text) const { return text.length > 0 && text.pairs[caseSensitive_ ? 1 : 0]; }

// Uses just the first filter that the pattern offers, in this order. The cases exclude nothing for
// each other, so a pattern with a usable prefix never reaches the byte filters.
std::size_t LineSearch::unanchoredCandidate(std::size_t from) const {
    const Filters& filters = program_.filters;
    if (usable(filters.prefix))
        return findText(filters.prefix, from, end_);
    if (filters.alternativeCount > 0)
        return findAlternative(from);
    if (filters.hasRunEnd[caseSensitive_ ? 1 : 0])
        return runEndCandidate(from);
    return firstByteCandidate(from);
}

// Two different bytes, such as both cases of a letter, are found by the pair scan with distance 0,
// which tests the same place twice. A single byte is left to `memchr`.
std::size_t LineSearch::findByte(BytePair bytes, std::size_t from, std::size_t limit) const {
    if (from >= limit)
        return end_;
    if (bytes.a != bytes.b) {
        const std::size_t at = findPair(line_, from, limit, bytes, bytes, 0);
        return at < limit ? at : end_;
    }
    const void* hit = std::memchr(line_ + from, bytes.a, limit - from);
    return hit ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - line_) : end_;
}

// For patterns that begin with a run followed by a known byte: that byte is found first and the
// run is followed back from it. With letters as the run and `:` as the byte, `x= abc:` gives
// offset 3.
std::size_t LineSearch::runEndCandidate(std::size_t from) const {
    const int exact = caseSensitive_ ? 1 : 0;
    std::size_t at = findByte(program_.filters.runEnd[exact], from, end_);
    if (at >= end_)
        return end_;
    const ByteSet& run = program_.filters.runBytes[exact];
    // In a block the walk must stop behind a '\n', even when the run's set contains it, or the
    // candidate would fall into an earlier line. In a single line a '\n' is an ordinary byte.
    while (at > from && run.has(line_[at - 1]) && !(block_ && line_[at - 1] == '\n'))
        --at;
    return at;
}

std::size_t LineSearch::firstByteCandidate(std::size_t from) const {
    const Filters& filters = program_.filters;
    const int exact = caseSensitive_ ? 1 : 0;
    const int count = filters.firstByteCount[exact];
    // Without a worthwhile filter `from` itself is the candidate, so each position gets an
    // attempt.
    if (!filters.hasFirstBytes || count >= kWorthwhileFirstBytes || from >= end_)
        return from;
    if (count == 1)
        return findByte(BytePair{filters.soleFirstByte[exact], filters.soleFirstByte[exact]}, from, end_);
    if (filters.scanRangeCount[exact] > 0)
        return findInRanges(line_, from, end_, filters.scanRanges[exact], filters.scanRangeCount[exact]);
    const ByteSet& set = filters.firstBytes[exact];
    while (from < end_ && !set.has(line_[from]))
        ++from;
    return from;
}

namespace {

/// Stores the match [start, end) of `line`, and mirrors the wide spans into the record's 16-bit ones.
int storeMatch(REGULAR_EXPRESSION& expression, const char* line, std::size_t start, std::size_t end) {
    Program& program = *expression.program;
    program.spans[0] = WideSpan{line + start, end - start};
    for (int k = 0; k <= 9; ++k) {
        const WideSpan& span = program.spans[k];
        expression.spans[k] = ReSpan{span.start, static_cast<std::uint16_t>(std::min<std::size_t>(span.length, 0xFFFF))};
    }
    return 1;
}

// Only the span of the whole match is cleared. The group spans keep what they held, so
// `subexprCount` and span 0 tell whether they mean anything.
int storeNoMatch(REGULAR_EXPRESSION& expression) {
    expression.program->spans[0] = WideSpan{nullptr, 0};
    expression.spans[0] = ReSpan{nullptr, 0};
    return 0;
}

/// Runs `search` inside the operation lock; an expression that cannot be searched answers
/// `kSearchFailed` with the lock's message.
template <class Search> int locked(REGULAR_EXPRESSION& expression, Search search) {
    // A failed open must not be followed by a close. After a successful one, `search` has to
    // return its result instead of leaving some other way, so that the close is reached.
    if (!openOperation(expression, SETUP_SEARCH))
        return kSearchFailed;
    const int result = search();
    closeOperation(expression);
    return result;
}

} // namespace

namespace {
/// The leftmost match of `search`'s line at or after `start`: 1 with its offsets, 0, or
/// `kSearchFailed` after a report.
int firstMatch(LineSearch& search, std::size_t start, bool skip, std::size_t& matchStart, std::size_t& matchEnd) {
    // `matchStart` and `matchEnd` are set only when the answer is 1. Without `skip` each candidate
    // start is tried, with it those that `resumeAfterFailure` rules out are left out.
    const std::size_t limit = search.startLimit();
    for (std::size_t at = start < limit ? search.nextCandidate(start) : limit; at < limit;
         at = search.nextCandidate(skip ? search.resumeAfterFailure(at) : at + 1)) {
        const Attempt attempt = search.matchAt(at, matchEnd);
        // Going on to later starts could report a match that is not the leftmost, so the whole
        // search ends here.
        if (attempt == Attempt::Abandoned)
            return kSearchFailed;
        if (attempt == Attempt::Matched) {
            matchStart = at;
            return 1;
        }
    }
    return 0;
}
} // namespace

int searchForward(REGULAR_EXPRESSION& expression, const char* line, std::size_t length, std::size_t start,
                  bool skip, std::size_t& matchStart, std::size_t& matchEnd) {
    return locked(expression, [&] {
        // Checked inside the lock, so an expression that cannot be searched answers with an error
        // even for a null line. The last match stays untouched in this case.
        if (!line || start >= length)
            return 0;
        expression.subexprCount = 0;
        LineSearch search(expression, line, length);
        const int found = firstMatch(search, start, skip, matchStart, matchEnd);
        if (found == 0)
            return storeNoMatch(expression);
        // A negative answer leaves span 0 as it was, because whether the line matches is not
        // known.
        return found < 0 ? found : storeMatch(expression, line, matchStart, matchEnd);
    });
}

// Alternates between a scan of the block for a candidate and a search of the one line around it.
// The line and its bounds are reported, but no match is stored in span 0.
BlockLine findLine(REGULAR_EXPRESSION& expression, const char* text, std::size_t length, std::size_t start,
                   LineEnds ends) {
    BlockLine found{0, length, start, start};
    // Comes before the lock, so a null text or a start beyond the end answers 0 whatever the state
    // of the expression.
    if (!text || start >= length)
        return found;
    if (!openOperation(expression, SETUP_SEARCH)) {
        found.answer = kSearchFailed;
        return found;
    }
    // Each line around a candidate is searched here, so that only lines that hold a match (or that
    // the pattern is too complex for) go back to the caller.
    const LineSearch block(expression, text, length, true);
    for (std::size_t from = start; from < length;) {
        const std::size_t candidate = block.nextCandidateInBlock(from);
        if (candidate >= length)
            break;
        // `from` is either the caller's start or the start of a line, so when no '\n' lies between
        // it and the candidate, the line is taken to begin at `from`.
        const void* before = candidate > from ? memrchr(text + from, '\n', candidate - from) : nullptr;
        const std::size_t lineStart = before ? static_cast<std::size_t>(static_cast<const char*>(before) - text) + 1 : from;
        const void* after = std::memchr(text + candidate, '\n', length - candidate);
        std::size_t lineEnd = after ? static_cast<std::size_t>(static_cast<const char*>(after) - text) : length;
        // Fixed before the CR is cut off, so the scan always goes on behind the '\n'. In
        // `ab\r\ncd` the first line ends at 2 and the next begins at 4.
        const std::size_t next = after ? lineEnd + 1 : length;
        // The candidate may be the CR itself; the line's search then starts beyond its end and fails.
        if (ends == LineEnds::CrLf && after && lineEnd > lineStart && text[lineEnd - 1] == '\r')
            --lineEnd;
        // A search of its own for the line makes `^` and `$` refer to its bounds and its offsets
        // count from `lineStart`, hence the subtraction for the start below.
        LineSearch line(expression, text + lineStart, lineEnd - lineStart);
        std::size_t matchStart = 0;
        std::size_t matchEnd = 0;
        if (const int answer = firstMatch(line, candidate - lineStart, true, matchStart, matchEnd); answer != 0) {
            found = BlockLine{answer, candidate, lineStart, lineEnd};
            break;
        }
        from = next;
    }
    closeOperation(expression);
    return found;
}

// Tries all starts from the first match on in a line cut off behind `start`, keeps the one that
// ends nearest to the cut, and matches it once more at the end to store it.
int searchBackward(REGULAR_EXPRESSION& expression, const char* line, std::size_t length, std::size_t start,
                   std::size_t& matchStart, std::size_t& matchEnd) {
    return locked(expression, [&] {
        std::size_t firstStart = 0;
        std::size_t firstEnd = 0;
        // Ends early when the whole line has no match, and otherwise tells where to begin. It also
        // turns away a null or empty line, without which `length - 1` below would wrap.
        const int first = searchForward(expression, line, length, 0, true, firstStart, firstEnd);
        if (first <= 0)
            return first;
        const std::size_t last = start < length ? start : length - 1;
        const bool shortest = operationLock().flags.shortestMatch;
        LineSearch search(expression, line, last + 1);
        bool kept = false;
        std::size_t keptStart = 0;
        std::ptrdiff_t keptDistance = 0;
        std::size_t end = 0;
        const std::size_t limit = search.startLimit();
        // Goes on by single characters without `resumeAfterFailure`, since starts after a
        // successful attempt are looked at as well.
        for (std::size_t at = search.nextCandidate(firstStart); at < limit; at = search.nextCandidate(at + 1)) {
            const Attempt attempt = search.matchAt(at, end);
            if (attempt == Attempt::Abandoned)
                return kSearchFailed;
            if (attempt == Attempt::Failed)
                continue;
            // How far the match's last character lies before `last`; an empty match counts the
            // character before it.
            const std::ptrdiff_t distance = static_cast<std::ptrdiff_t>(last) - (static_cast<std::ptrdiff_t>(end) - 1);
            // At equal distance the later start gives the shorter match, so it replaces the kept
            // one only when the shortest is wanted.
            if (!kept || distance < keptDistance || (shortest && distance == keptDistance)) {
                kept = true;
                keptStart = at;
                keptDistance = distance;
            }
            if (distance == 0 && !shortest)
                break; // nothing later can come nearer, and a tie keeps the earlier, longer match
        }
        expression.subexprCount = 0;
        if (!kept)
            return storeNoMatch(expression);
        // Later attempts that matched have overwritten the group spans and `end`, so the kept
        // start is run again to get its own back.
        if (search.matchAt(keptStart, end) != Attempt::Matched)
            return kSearchFailed; // it matched before, so only memory can fail it now
        matchStart = keptStart;
        matchEnd = end;
        return storeMatch(expression, line, keptStart, end);
    });
}

} // namespace znl::regex

namespace znl {

namespace {
// While an operation runs, the group calls below act on that operation's expression, not on the
// object they were called on.
REGULAR_EXPRESSION& recorder(REGULAR_EXPRESSION& self) {
    REGULAR_EXPRESSION* current = regex::operationLock().current;
    return current ? *current : self;
}

/// The length of a line for the 16-bit searches, which cannot address more than 65535 characters:
/// false after reporting a longer line, so that it gets an error instead of a wrong answer.
bool narrowLength(REGULAR_EXPRESSION& expression, const char* line, std::size_t& length) {
    constexpr std::size_t kLongest = 0xFFFF;
    // Reads at most 65536 bytes, one more than allowed, which is enough to tell a line that is too
    // long. A null line gets length 0 and is left for the search to answer.
    length = line ? ::strnlen(line, kLongest + 1) : 0;
    if (length <= kLongest)
        return true;
    // The message is reported inside an operation of its own, because no search has been opened
    // yet at this point.
    if (regex::openOperation(expression, SETUP_SEARCH)) {
        regex::report(regex::kLineTooLong, nullptr);
        regex::closeOperation(expression);
    }
    return false;
}
} // namespace

// An error and "no match" both give 0 here, and the result pointers, which point into `line`, are
// then left unchanged.
int REGULAR_EXPRESSION::searchLine(const char* line, std::uint16_t start, const char*& matchStart,
                                   const char*& matchEnd, int skip) {
    std::size_t length = 0;
    std::size_t foundStart = 0;
    std::size_t foundEnd = 0;
    if (!narrowLength(*this, line, length) ||
        regex::searchForward(*this, line, length, start, skip != 0, foundStart, foundEnd) <= 0)
        return 0;
    matchStart = line + foundStart;
    matchEnd = line + foundEnd;
    return 1;
}

// Like `searchLine`, it folds errors into 0. A `start` beyond the line's end is allowed and means
// its last character.
int REGULAR_EXPRESSION::searchLineBackward(const char* line, std::uint16_t start, const char*& matchStart,
                                           const char*& matchEnd) {
    std::size_t length = 0;
    std::size_t foundStart = 0;
    std::size_t foundEnd = 0;
    if (!narrowLength(*this, line, length) ||
        regex::searchBackward(*this, line, length, start, foundStart, foundEnd) <= 0)
        return 0;
    matchStart = line + foundStart;
    matchEnd = line + foundEnd;
    return 1;
}

void REGULAR_EXPRESSION::resetSubexprs() { recorder(*this).subexprCount = 0; }

// Opens a group with length 0 until `endSetSubexpr` gives its end. The count becomes one less than
// `number`, as in the Open step, so an unfinished group is not counted.
int REGULAR_EXPRESSION::startSetSubexpr(std::uint16_t number, const char* position) {
    if (number < 1 || number > 9)
        return 0;
    REGULAR_EXPRESSION& target = recorder(*this);
    target.spans[number] = ReSpan{position, 0};
    if (target.program)
        target.program->spans[number] = regex::WideSpan{position, 0};
    target.subexprCount = static_cast<std::uint16_t>(number - 1);
    return 1;
}

int REGULAR_EXPRESSION::endSetSubexpr(std::uint16_t number, const char* position) {
    if (number < 1 || number > 9)
        return 0;
    REGULAR_EXPRESSION& target = recorder(*this);
    // Needs an earlier `startSetSubexpr` for the same number, with a start in the same line at or
    // before `position`, since the length is the unsigned difference of the two pointers.
    const auto length = static_cast<std::size_t>(position - target.spans[number].start);
    target.spans[number].length = static_cast<std::uint16_t>(std::min<std::size_t>(length, 0xFFFF));
    if (target.program)
        target.program->spans[number].length = length;
    target.subexprCount = number;
    return 1;
}

} // namespace znl
