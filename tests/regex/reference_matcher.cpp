// The reference matcher: one repetition per atom kind, repetition, list matching with skip hints,
// and the forward and backward searches, each written plainly after the matcher's rules.
#include "reference_matcher.h"

#include "platform/core/ansi.h"

#include <cstring>

namespace znl::testing {

namespace {
// Matches a compiled atom list against a line by plain recursion. The forward search tries one
// start after another; matchList counts an atom's repetitions through repeatOnce, then calls
// itself on the rest of the list for each permitted count. The backward search runs a forward
// search first and then moves end_, which shifts the line's end for the anchors and word tests
// too. Spans stay in the object between attempts, so resultAt has to follow directly on the
// successful match.
bool isWord(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// Folds a to z alone, so 0xE9 keeps its value in text atoms, while single-character atoms go
// through ansiUpperChar.
unsigned char asciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }
} // namespace

// Reading at or past end_ gives 0, which stands for the line's end in the atom tests, so they can
// look ahead without a bounds check.
unsigned char ReferenceMatcher::at(std::ptrdiff_t position) const {
    return position < end_ ? static_cast<unsigned char>(line_[position]) : 0;
}

bool ReferenceMatcher::sameCharacter(unsigned char lineCharacter, char atomCharacter) const {
    const auto wanted = static_cast<unsigned char>(atomCharacter);
    if (caseSensitive_)
        return lineCharacter != 0 && lineCharacter == wanted;
    return ansiUpperChar(lineCharacter) == ansiUpperChar(wanted);
}

// Tests one repetition without moving; matchList adds the width. Group atoms write their span even
// when the attempt fails later, and nothing restores the old value.
bool ReferenceMatcher::repeatOnce(const RE_ATOM& atom, std::ptrdiff_t position) {
    const unsigned char cur = at(position);
    const unsigned char prev = position == 0 ? 0 : static_cast<unsigned char>(line_[position - 1]);
    switch (atom.kind) {
    case ATOM_ANY:
        return cur != 0;
    case ATOM_CHAR:
        return sameCharacter(cur, atom.value.character);
    case ATOM_CLASS: {
        if (cur == 0)
            return false;
        const RE_CLASS& cls = *atom.value.characterClass;
        // Without ranges the negation is not consulted, so [] and [^] both take any character but
        // the line's end.
        if (!cls.ranges)
            return true;
        bool inRange = false;
        for (const RE_RANGE* range = cls.ranges; range; range = range->next)
            if (range->low <= static_cast<signed char>(cur) && static_cast<signed char>(cur) <= range->high)
                inRange = true;
        return inRange != (cls.negated != 0);
    }
    case ATOM_TEXT: {
        const std::size_t length = std::strlen(atom.value.text);
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char c = at(position + static_cast<std::ptrdiff_t>(i));
            const auto t = static_cast<unsigned char>(atom.value.text[i]);
            if (c == 0 || (caseSensitive_ ? c != t : asciiUpper(c) != asciiUpper(t)))
                return false;
        }
        return true;
    }
    case ATOM_LINE_START:
        return prev == 0;
    case ATOM_LINE_END:
        return cur == 0;
    case ATOM_WORD_START:
        return isWord(cur) && !isWord(prev);
    case ATOM_WORD_END:
        return isWord(prev) && !isWord(cur);
    case ATOM_SUBEXPR_OPEN:
        if (atom.value.subexpr >= 1 && atom.value.subexpr <= 9) {
            spanStart_[atom.value.subexpr] = position;
            spanLength_[atom.value.subexpr] = 0;
            // Lowering the count to n - 1 keeps this group's span from an abandoned attempt out of
            // the result until the group closes again.
            subexprCount_ = static_cast<std::uint16_t>(atom.value.subexpr - 1);
        }
        return true;
    case ATOM_SUBEXPR_CLOSE:
        if (atom.value.subexpr >= 1 && atom.value.subexpr <= 9) {
            spanLength_[atom.value.subexpr] = position - spanStart_[atom.value.subexpr];
            subexprCount_ = atom.value.subexpr;
        }
        return true;
    }
    return false;
}

// On success end is the position behind the match. On failure hint, if given, names the next start
// worth trying, or kNone for no advice; advice exists for atoms of width 1, where one repetition
// equals one start.
bool ReferenceMatcher::matchList(const RE_ATOM* atom, std::ptrdiff_t p, std::ptrdiff_t& end, std::ptrdiff_t* hint) {
    const std::ptrdiff_t width = atom->kind == ATOM_TEXT ? static_cast<std::ptrdiff_t>(std::strlen(atom->value.text))
                                                         : atom->width;
    if (hint)
        *hint = width == 1 ? p + 1 : kNone;
    // Repeat.
    int n = 0;
    std::ptrdiff_t e = p;
    // The longest run is counted first in both modes. The bound max also ends the loop for an atom
    // of width 0, whose position does not move.
    while (n < atom->max && repeatOnce(*atom, e)) {
        e += width;
        ++n;
    }
    if (n < atom->min) {
        // For a\{2\} on "abaab" the run from 0 breaks at 1, so starts 0 and 1 are ruled out and
        // the hint goes to the next a, at 2.
        if (hint && width == 1 && (atom->kind == ATOM_CHAR || atom->kind == ATOM_TEXT)) {
            const char wanted = atom->kind == ATOM_CHAR ? atom->value.character : atom->value.text[0];
            // p + n is where the run failed; when that is the line's end nothing lies behind it.
            std::ptrdiff_t q = p + n < end_ ? p + n + 1 : end_;
            while (q < end_ && !sameCharacter(at(q), wanted))
                ++q;
            *hint = q;
        }
        return false;
    }
    if (!atom->next) {
        end = shortest_ ? p + atom->min * width : e;
        return true;
    }
    const int m = n;
    std::ptrdiff_t restHint = kNone;
    for (int i = 0; i <= m - atom->min; ++i) {
        const int k = shortest_ ? atom->min + i : m - i;
        if (matchList(atom->next, p + k * width, end, hint && k == m ? &restHint : nullptr))
            return true;
    }
    // For a\{1,2\}b on "aaab" the run from 0 stops at its maximum, so the first value is 0. The b
    // fails at 2 and hints 3, and 3 - 2 = 1 is the start that matches.
    if (hint && width == 1) {
        // Only a run that ended on a rejected character tells where later starts' runs end; and a
        // later start may repeat up to `max` times before the rest, so the rest's hint moves back
        // by `max`.
        *hint = m < atom->max ? p + (m - atom->min) : p;
        if (restHint != kNone && restHint - atom->max > *hint)
            *hint = restHint - atom->max;
    }
    return false;
}

ReferenceResult ReferenceMatcher::resultAt(std::ptrdiff_t start, std::ptrdiff_t end) const {
    ReferenceResult result;
    result.found = true;
    result.start = static_cast<std::size_t>(start);
    result.end = static_cast<std::size_t>(end);
    result.subexprCount = subexprCount_;
    for (int k = 1; k <= subexprCount_; ++k) {
        result.spanStart[k] = static_cast<std::size_t>(spanStart_[k]);
        result.spanLength[k] = static_cast<std::size_t>(spanLength_[k]);
    }
    return result;
}

ReferenceResult ReferenceMatcher::searchForward(const char* line, std::uint16_t start, bool skip) {
    line_ = line;
    end_ = static_cast<std::ptrdiff_t>(std::strlen(line));
    subexprCount_ = 0;
    for (std::ptrdiff_t s = start; s < end_;) {
        std::ptrdiff_t hint = kNone;
        std::ptrdiff_t end = 0;
        if (matchList(atoms_, s, end, &hint))
            return resultAt(s, end);
        // A hint may equal s, so the test hint > s is what guarantees progress.
        s = skip && hint != kNone && hint > s ? hint : s + 1;
    }
    return {};
}

ReferenceResult ReferenceMatcher::searchBackward(const char* line, std::uint16_t start) {
    const ReferenceResult first = searchForward(line, 0, true);
    if (!first.found)
        return {};
    const auto length = static_cast<std::ptrdiff_t>(std::strlen(line));
    const std::ptrdiff_t last = start < length ? start : length - 1;
    // From here the line counts as ending behind last, so $ and \> can hold there and no character
    // beyond it is matched.
    end_ = last + 1;
    bool kept = false;
    std::ptrdiff_t keptStart = 0;
    std::ptrdiff_t keptDistance = 0;
    for (auto candidate = static_cast<std::ptrdiff_t>(first.start); candidate <= last; ++candidate) {
        std::ptrdiff_t end = 0;
        if (!matchList(atoms_, candidate, end, nullptr))
            continue;
        const std::ptrdiff_t distance = last - (end - 1);
        // The match ending nearest to last wins; on a tie the earlier start stays unless shortest
        // is set.
        if (!kept || distance < keptDistance || (shortest_ && distance == keptDistance)) {
            kept = true;
            keptStart = candidate;
            keptDistance = distance;
        }
    }
    subexprCount_ = 0;
    if (!kept)
        return {};
    std::ptrdiff_t end = 0;
    // Later candidates may have overwritten the spans, so the kept start is matched once more to
    // restore them.
    matchList(atoms_, keptStart, end, nullptr);
    return resultAt(keptStart, end);
}

} // namespace znl::testing
