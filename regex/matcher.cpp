// Forward and backward search of one line, and the recording of the match and its subexpressions.
#include "regex/matcher.h"

#include "regex/operation_lock.h"

#include <algorithm>
#include <cstring>

namespace znl::regex {

namespace {
/// A filter that lets most bytes through costs more than the attempts it saves.
constexpr int kWorthwhileFirstBytes = 128;
} // namespace

LineSearch::LineSearch(REGULAR_EXPRESSION& expression, const char* line, std::size_t end)
    : expression_(expression), program_(*expression.program), line_(reinterpret_cast<const unsigned char*>(line)),
      end_(end), upper_(program_.upper), caseSensitive_(operationLock().caseSensitive),
      shortest_(operationLock().shortestMatch) {
    if (program_.memo.rowCount > 0)
        program_.memo.restart(0);
}

bool LineSearch::textAt(const Step& step, std::size_t position) const {
    if (step.width > end_ - position)
        return false;
    const unsigned char* at = line_ + position;
    const auto* text = reinterpret_cast<const unsigned char*>(step.text);
    if (caseSensitive_)
        return std::memcmp(at, text, step.width) == 0;
    for (std::size_t i = 0; i < step.width; ++i)
        if (asciiUpper(at[i]) != asciiUpper(text[i]))
            return false;
    return true;
}

std::uint16_t LineSearch::repeat(const Step& step, std::size_t position) {
    const std::size_t limit = std::min<std::size_t>(step.max, end_ - position);
    const unsigned char* at = line_ + position;
    std::size_t n = 0;
    switch (step.kind) {
    case ATOM_ANY:
        return static_cast<std::uint16_t>(limit);
    case ATOM_CHAR:
        if (caseSensitive_)
            while (n < limit && at[n] == step.character)
                ++n;
        else
            while (n < limit && upper_[at[n]] == step.upper)
                ++n;
        return static_cast<std::uint16_t>(n);
    case ATOM_CLASS:
        while (n < limit && step.members->has(at[n]))
            ++n;
        return static_cast<std::uint16_t>(n);
    case ATOM_TEXT:
        return textAt(step, position);
    case ATOM_LINE_START:
        return position == 0;
    case ATOM_LINE_END:
        return position == end_;
    case ATOM_WORD_START:
        return position < end_ && isWordCharacter(at[0]) && (position == 0 || !isWordCharacter(at[-1]));
    case ATOM_WORD_END:
        return position > 0 && isWordCharacter(at[-1]) && (position == end_ || !isWordCharacter(at[0]));
    case ATOM_SUBEXPR_OPEN:
        if (step.subexpr >= 1 && step.subexpr <= 9) {
            program_.spans[step.subexpr] = WideSpan{reinterpret_cast<const char*>(at), 0};
            expression_.subexprCount = static_cast<std::uint16_t>(step.subexpr - 1);
        }
        return 1;
    case ATOM_SUBEXPR_CLOSE:
        if (step.subexpr >= 1 && step.subexpr <= 9) {
            WideSpan& span = program_.spans[step.subexpr];
            span.length = static_cast<std::size_t>(reinterpret_cast<const char*>(at) - span.start);
            expression_.subexprCount = step.subexpr;
        }
        return 1;
    }
    return 0;
}

bool LineSearch::matchAt(std::size_t start, std::size_t& matchEnd) {
    const Step* steps = program_.steps;
    const std::size_t last = program_.stepCount - 1;
    Frame* frames = program_.frames;
    FailureMemo& memo = program_.memo;
    if (start - memo.base >= FailureMemo::kSpan / 2)
        memo.restart(start);

    std::size_t i = 0;
    std::size_t position = start;
    for (;;) {
        const Step& step = steps[i];
        bool entered = step.minimumRest <= end_ - position && (step.memoRow < 0 || !memo.failed(step.memoRow, position));
        std::uint16_t count = 0;
        if (entered) {
            count = repeat(step, position);
            if (i == 0)
                firstCount_ = count;
            entered = count >= step.min;
            // Repetitions that leave the steps behind too little room are not worth a trial; the
            // room always holds `min` of them, since this step's minimum rest fitted.
            if (entered && i < last && step.width > 0)
                count = static_cast<std::uint16_t>(
                    std::min<std::size_t>(count, (end_ - position - steps[i + 1].minimumRest) / step.width));
        }
        if (entered) {
            if (i == last) {
                matchEnd = position + (shortest_ ? step.min : count) * step.width;
                return true;
            }
            const std::uint16_t trial = shortest_ ? step.min : count;
            frames[i] = Frame{position, count, trial};
            position += trial * step.width;
            ++i;
            continue;
        }
        // Step i failed at `position`: back up to the nearest step with another trial left.
        for (;;) {
            if (steps[i].memoRow >= 0)
                memo.markFailed(steps[i].memoRow, position);
            if (i == 0)
                return false;
            Frame& frame = frames[--i];
            if (shortest_ ? frame.trial < frame.count : frame.trial > steps[i].min) {
                frame.trial = static_cast<std::uint16_t>(shortest_ ? frame.trial + 1 : frame.trial - 1);
                position = frame.position + frame.trial * steps[i].width;
                ++i;
                break;
            }
            position = frame.position;
        }
    }
}

std::size_t LineSearch::resumeAfterFailure(std::size_t start) const {
    // The first step's run ended on a character it rejects and every rest behind it failed: a start
    // inside the run reaches no new place for the rest before the run's last `min` characters.
    const Step& first = program_.steps[0];
    if (first.width == 1 && firstCount_ >= first.min && firstCount_ < first.max)
        return std::max(start + 1, start + firstCount_ - first.min);
    return start + 1;
}

bool LineSearch::prefixAt(std::size_t position) const {
    const Filters& filters = program_.filters;
    const std::size_t length = filters.prefixLength;
    if (length > end_ - position)
        return false;
    const unsigned char* at = line_ + position;
    const auto* prefix = reinterpret_cast<const unsigned char*>(filters.prefix);
    if (caseSensitive_)
        return std::memcmp(at, prefix, length) == 0;
    for (std::size_t i = 0; i < length; ++i) {
        const bool same = filters.prefixKind == ATOM_TEXT ? asciiUpper(at[i]) == asciiUpper(prefix[i])
                                                          : upper_[at[i]] == upper_[prefix[i]];
        if (!same)
            return false;
    }
    return true;
}

std::size_t LineSearch::startLimit() const {
    const Filters& filters = program_.filters;
    const std::size_t width = program_.steps[0].minimumRest;
    if (width > end_)
        return 0;
    std::size_t limit = std::min(end_, end_ - width + 1);
    // A required character lies behind the prefix, so at least the prefix's length after the start.
    const int exact = caseSensitive_ ? 1 : 0;
    for (std::size_t i = 0; i < filters.requiredCount[exact]; ++i) {
        const std::size_t last = lastByte(line_, end_, filters.required[exact][i]);
        if (last == end_ || last < filters.prefixLength)
            return 0;
        limit = std::min(limit, last - filters.prefixLength + 1);
    }
    if (filters.hasFixed[exact]) {
        const std::size_t last = lastByte(line_, end_, filters.fixed[exact]);
        if (last == end_ || last < filters.fixedOffset)
            return 0;
        limit = std::min(limit, last - filters.fixedOffset + 1);
    }
    return limit;
}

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

std::size_t LineSearch::prefixCandidate(std::size_t from) const {
    if (from >= end_)
        return end_;
    const Filters& filters = program_.filters;
    if (filters.anchored)
        return from == 0 ? 0 : end_;
    const int exact = caseSensitive_ ? 1 : 0;
    if (filters.prefixLength > 0 && filters.prefixPairs[exact]) {
        const BytePair first = filters.prefixFirst[exact];
        if (filters.prefixLength == 1 && first.a == first.b) {
            const void* hit = std::memchr(line_ + from, first.a, end_ - from);
            return hit ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - line_) : end_;
        }
        for (;; ++from) {
            from = findPair(line_, from, end_, first, filters.prefixLast[exact], filters.prefixLength - 1);
            if (from >= end_ || prefixAt(from))
                return from;
        }
    }
    if (!filters.hasFirstBytes || filters.firstByteCount[exact] >= kWorthwhileFirstBytes)
        return from;
    if (filters.firstByteCount[exact] == 1) {
        const void* hit = std::memchr(line_ + from, filters.soleFirstByte[exact], end_ - from);
        return hit ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - line_) : end_;
    }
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

int storeNoMatch(REGULAR_EXPRESSION& expression) {
    expression.program->spans[0] = WideSpan{nullptr, 0};
    expression.spans[0] = ReSpan{nullptr, 0};
    return 0;
}

/// Runs `search` inside the operation lock; an expression that cannot be searched answers
/// `kSearchFailed` with the lock's message.
template <class Search> int locked(REGULAR_EXPRESSION& expression, Search search) {
    if (!openOperation(expression, SETUP_SEARCH))
        return kSearchFailed;
    const int result = search();
    closeOperation(expression);
    return result;
}

} // namespace

int searchForward(REGULAR_EXPRESSION& expression, const char* line, std::size_t length, std::size_t start,
                  bool skip, std::size_t& matchStart, std::size_t& matchEnd) {
    return locked(expression, [&] {
        if (!line || start >= length)
            return 0;
        expression.subexprCount = 0;
        LineSearch search(expression, line, length);
        std::size_t end = 0;
        const std::size_t limit = search.startLimit();
        std::size_t at = start < limit ? search.nextCandidate(start) : limit;
        while (at < limit && !search.matchAt(at, end))
            at = search.nextCandidate(skip ? search.resumeAfterFailure(at) : at + 1);
        if (at >= limit)
            return storeNoMatch(expression);
        matchStart = at;
        matchEnd = end;
        return storeMatch(expression, line, at, end);
    });
}

int searchBackward(REGULAR_EXPRESSION& expression, const char* line, std::size_t length, std::size_t start,
                   std::size_t& matchStart, std::size_t& matchEnd) {
    return locked(expression, [&] {
        std::size_t firstStart = 0;
        std::size_t firstEnd = 0;
        const int first = searchForward(expression, line, length, 0, true, firstStart, firstEnd);
        if (first <= 0)
            return first;
        const std::size_t last = start < length ? start : length - 1;
        const bool shortest = operationLock().shortestMatch;
        LineSearch search(expression, line, last + 1);
        bool kept = false;
        std::size_t keptStart = 0;
        std::ptrdiff_t keptDistance = 0;
        std::size_t end = 0;
        const std::size_t limit = search.startLimit();
        for (std::size_t at = search.nextCandidate(firstStart); at < limit; at = search.nextCandidate(at + 1)) {
            if (!search.matchAt(at, end))
                continue;
            // How far the match's last character lies before `last`; an empty match counts the
            // character before it.
            const std::ptrdiff_t distance = static_cast<std::ptrdiff_t>(last) - (static_cast<std::ptrdiff_t>(end) - 1);
            if (!kept || distance < keptDistance || (shortest && distance == keptDistance)) {
                kept = true;
                keptStart = at;
                keptDistance = distance;
            }
            if (distance == 0 && !shortest)
                break; // nothing later can come nearer, and a tie keeps the earlier, longer match
        }
        expression.subexprCount = 0;
        if (!kept || !search.matchAt(keptStart, end))
            return storeNoMatch(expression);
        matchStart = keptStart;
        matchEnd = end;
        return storeMatch(expression, line, keptStart, end);
    });
}

} // namespace znl::regex

namespace znl {

namespace {
REGULAR_EXPRESSION& recorder(REGULAR_EXPRESSION& self) {
    REGULAR_EXPRESSION* current = regex::operationLock().current;
    return current ? *current : self;
}

/// The length of a line for the 16-bit searches, which cannot address more than 65535 characters:
/// false after reporting a longer line, so that it gets an error instead of a wrong answer.
bool narrowLength(REGULAR_EXPRESSION& expression, const char* line, std::size_t& length) {
    constexpr std::size_t kLongest = 0xFFFF;
    length = line ? ::strnlen(line, kLongest + 1) : 0;
    if (length <= kLongest)
        return true;
    if (regex::openOperation(expression, SETUP_SEARCH)) {
        regex::report(regex::kLineTooLong, nullptr);
        regex::closeOperation(expression);
    }
    return false;
}
} // namespace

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
    const auto length = static_cast<std::size_t>(position - target.spans[number].start);
    target.spans[number].length = static_cast<std::uint16_t>(std::min<std::size_t>(length, 0xFFFF));
    if (target.program)
        target.program->spans[number].length = length;
    target.subexprCount = number;
    return 1;
}

} // namespace znl
