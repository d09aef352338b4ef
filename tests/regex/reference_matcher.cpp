// The reference matcher: one repetition per atom kind, repetition, list matching with skip hints,
// and the forward and backward searches, each written plainly after the matcher's rules.
#include "reference_matcher.h"

#include "platform/core/ansi.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace znl::testing {

namespace {
bool isWord(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
unsigned char asciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }
/// More repetitions than any line of a test holds stand for a repeat without a most.
int mostOf(const RE_ATOM& atom) { return atom.unbounded ? INT_MAX : atom.max; }
// A group's repeat counts sit on its closing atom, so that is where a repeated group shows. Groups
// matched exactly once stay plain, since repeatOnce can record their spans on the way.
bool plainList(const RE_ATOM* atoms) {
    for (const RE_ATOM* atom = atoms; atom; atom = atom->next)
        if (atom->kind == ATOM_ALTERNATIVE || atom->kind == ATOM_BACKREFERENCE ||
            (atom->kind == ATOM_SUBEXPR_CLOSE && (atom->min != 1 || atom->max != 1 || atom->unbounded)))
            return false;
    return true;
}
} // namespace

ReferenceMatcher::ReferenceMatcher(const RE_ATOM* atoms, bool caseSensitive, bool shortest)
    : atoms_(atoms), plain_(plainList(atoms)), caseSensitive_(caseSensitive), shortest_(shortest) {
    const RE_ATOM* atom = atoms;
    tree_ = treeOf(atom);
}

// Reads atoms until the list ends or the group it is in closes, starting a new sequence at each
// alternative. For `\(a\|b\)*c` the top level is one sequence of two nodes: the group, which holds
// the sequences a and b, and then c.
std::vector<ReferenceMatcher::Sequence> ReferenceMatcher::treeOf(const RE_ATOM*& atom) {
    std::vector<Sequence> alternatives(1);
    for (; atom && atom->kind != ATOM_SUBEXPR_CLOSE; atom = atom ? atom->next : nullptr) {
        if (atom->kind == ATOM_ALTERNATIVE) {
            alternatives.emplace_back();
            continue;
        }
        Node node{atom, {}, atom->min, mostOf(*atom)};
        if (atom->kind == ATOM_SUBEXPR_OPEN) {
            // The recursion returns at the matching close, so each open atom needs one. The loop's
            // step then passes over the close, which gets no node of its own.
            atom = atom->next;
            node.alternatives = treeOf(atom); // leaves `atom` at the `\)`
            node.min = atom->min;
            node.max = mostOf(*atom);
        }
        alternatives.back().push_back(std::move(node));
    }
    return alternatives;
}

// Takes the first alternative, in pattern order, behind which the rest of the pattern also
// matches, not the longest one. `next` runs inside the attempt, so a failure further on comes back
// here.
bool ReferenceMatcher::matchAlternatives(const std::vector<Sequence>& alternatives, std::ptrdiff_t position,
                                         const Continuation& next) {
    for (const Sequence& alternative : alternatives)
        if (matchSequence(alternative, 0, position, next))
            return true;
    return false;
}

bool ReferenceMatcher::matchSequence(const Sequence& sequence, std::size_t i, std::ptrdiff_t position,
                                     const Continuation& next) {
    // Steps add up over all starts of one search, because only the public searches reset the
    // count. Once gaveUp_ is set, each call returns false at once and the recursion unwinds
    // without trying the choices left.
    if (++patience_ > kPatience)
        gaveUp_ = true;
    if (gaveUp_)
        return false;
    if (i == sequence.size())
        return next(position);
    const Node& node = sequence[i];
    const Continuation rest = [&](std::ptrdiff_t p) { return matchSequence(sequence, i + 1, p, next); };
    const RE_ATOM& atom = *node.atom;
    if (atom.kind == ATOM_SUBEXPR_OPEN || atom.kind == ATOM_BACKREFERENCE)
        return matchRepeat(node, 0, position, rest);
    // A plain atom: as many repetitions as there are, then fewer.
    const std::ptrdiff_t width = atom.kind == ATOM_TEXT ? static_cast<std::ptrdiff_t>(std::strlen(atom.value.text)) : atom.width;
    int n = 0;
    std::ptrdiff_t e = position;
    while (n < mostOf(atom) && repeatOnce(atom, e)) {
        e += width;
        ++n;
    }
    // With n = 3 and a least of 1 the counts tried are 3, 2, 1, or 1, 2, 3 for the shortest match.
    // When n is below the least, the loop makes no pass and the sequence fails.
    for (int i2 = 0; i2 <= n - atom.min; ++i2) {
        const int k = shortest_ ? atom.min + i2 : n - i2;
        if (rest(position + k * width))
            return true;
    }
    return false;
}

bool ReferenceMatcher::matchRepeat(const Node& node, int count, std::ptrdiff_t position, const Continuation& next) {
    if (count < node.min)
        return matchOnce(node, count, position, next);
    if (count >= node.max)
        return next(position);
    return shortest_ ? next(position) || matchOnce(node, count, position, next)
                     : matchOnce(node, count, position, next) || next(position);
}

bool ReferenceMatcher::matchOnce(const Node& node, int count, std::ptrdiff_t position, const Continuation& next) {
    // Behind one repetition: one that consumed nothing ends the repeat once enough were made.
    const Continuation after = [&](std::ptrdiff_t p) {
        // Without this, `\(a*\)*` could repeat an empty group without end. Empty repetitions below
        // the least still count: with a least of 3, the third one goes on to `next`.
        return p == position && count + 1 >= node.min ? next(p) : matchRepeat(node, count + 1, p, next);
    };
    const RE_ATOM& atom = *node.atom;
    const int k = atom.value.subexpr;
    if (atom.kind == ATOM_BACKREFERENCE) {
        // A group that has not matched, or is still open, has no text to compare with, so the
        // back-reference fails. A group that matched empty has length 0 and passes without
        // consuming anything.
        if (spanStart_[k] == kNone || spanLength_[k] == kNone)
            return false;
        for (std::ptrdiff_t i = 0; i < spanLength_[k]; ++i) {
            const unsigned char c = at(position + i);
            const auto wanted = static_cast<unsigned char>(line_[spanStart_[k] + i]);
            if (position + i >= end_ || (caseSensitive_ ? c != wanted : ansiUpperChar(c) != ansiUpperChar(wanted)))
                return false;
        }
        return after(position + spanLength_[k]);
    }
    if (k > 9)
        return matchAlternatives(node.alternatives, position, after);
    // The previous repetition's span is kept so that a failed further one can put it back. With
    // `\(ab\)*` on "abab" the third try fails, and the rest then sees start 2 and length 2.
    const std::ptrdiff_t oldStart = spanStart_[k];
    const std::ptrdiff_t oldLength = spanLength_[k];
    const std::uint16_t oldCount = subexprCount_;
    spanStart_[k] = position;
    spanLength_[k] = kNone;
    // Opening a group counts only the groups before it; closing raises the count to at least its
    // own number. In `\(a\(b\)\)` the count runs 0, 1, 2 and stays 2 when the outer group closes.
    subexprCount_ = static_cast<std::uint16_t>(k - 1);
    const bool matched = matchAlternatives(node.alternatives, position, [&](std::ptrdiff_t p) {
        const std::ptrdiff_t openLength = spanLength_[k];
        const std::uint16_t openCount = subexprCount_;
        spanLength_[k] = p - position;
        subexprCount_ = std::max(subexprCount_, static_cast<std::uint16_t>(k));
        if (after(p))
            return true;
        spanLength_[k] = openLength;
        subexprCount_ = openCount;
        return false;
    });
    if (!matched) {
        spanStart_[k] = oldStart;
        spanLength_[k] = oldLength;
        subexprCount_ = oldCount;
    }
    return matched;
}

bool ReferenceMatcher::matchTree(std::ptrdiff_t start, std::ptrdiff_t& end) {
    for (int k = 0; k < 10; ++k)
        spanStart_[k] = spanLength_[k] = kNone;
    subexprCount_ = 0;
    return matchAlternatives(tree_, start, [&](std::ptrdiff_t p) {
        end = p;
        return true;
    });
}

bool ReferenceMatcher::matchAt(std::ptrdiff_t start, std::ptrdiff_t& end, std::ptrdiff_t* hint) {
    if (plain_ && !onTree_)
        return matchList(atoms_, start, end, hint);
    if (hint)
        *hint = kNone;
    return matchTree(start, end);
}

// The value 0 means that no character is there. It depends on end_, which the backward search
// moves in, so the line seems to stop there even when its text goes on.
unsigned char ReferenceMatcher::at(std::ptrdiff_t position) const {
    return position < end_ ? static_cast<unsigned char>(line_[position]) : 0;
}

bool ReferenceMatcher::sameCharacter(unsigned char lineCharacter, char atomCharacter) const {
    const auto wanted = static_cast<unsigned char>(atomCharacter);
    if (caseSensitive_)
        return lineCharacter != 0 && lineCharacter == wanted;
    return ansiUpperChar(lineCharacter) == ansiUpperChar(wanted);
}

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
        if (!cls.ranges)
            return true;
        bool inRange = false;
        // The comparison is signed, so bytes from 0x80 up count as negative and lie below the
        // ASCII characters.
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
            // The length is a placeholder until the close. A later attempt simply writes over the
            // span: a plain list has no back-reference that could read a stale one.
            spanStart_[atom.value.subexpr] = position;
            spanLength_[atom.value.subexpr] = 0;
            subexprCount_ = static_cast<std::uint16_t>(atom.value.subexpr - 1);
        }
        return true;
    case ATOM_SUBEXPR_CLOSE:
        if (atom.value.subexpr >= 1 && atom.value.subexpr <= 9) {
            spanLength_[atom.value.subexpr] = position - spanStart_[atom.value.subexpr];
            // An enclosing subexpression keeps the nested ones that ended before it counted.
            subexprCount_ = std::max(subexprCount_, atom.value.subexpr);
        }
        return true;
    case ATOM_ALTERNATIVE:
    case ATOM_BACKREFERENCE:
        break; // only in the tree
    }
    return false;
}

// On failure `hint` gets the next start worth trying, or kNone when this first atom is not one
// character wide. A hint that is not beyond p makes the forward search step by one.
bool ReferenceMatcher::matchList(const RE_ATOM* atom, std::ptrdiff_t p, std::ptrdiff_t& end, std::ptrdiff_t* hint) {
    const std::ptrdiff_t width = atom->kind == ATOM_TEXT ? static_cast<std::ptrdiff_t>(std::strlen(atom->value.text))
                                                         : atom->width;
    if (hint)
        *hint = width == 1 ? p + 1 : kNone;
    // Repeat.
    int n = 0;
    std::ptrdiff_t e = p;
    const int most = mostOf(*atom);
    while (n < most && repeatOnce(*atom, e)) {
        e += width;
        ++n;
    }
    if (n < atom->min) {
        // The character at p + n broke the run, so no start up to it can reach the least. For
        // `a\{2,\}` on "abca" from 0, n is 1, the scan begins at 2 and the hint becomes 3.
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
    if (hint && width == 1) {
        // Only a run that ended on a rejected character tells where later starts' runs end; and a
        // later start may repeat up to `max` times before the rest, so the rest's hint moves back
        // by `max`.
        *hint = m < most ? p + (m - atom->min) : p;
        // The value so far for `[a-z]*1` on "abc-" from 0 is 3, as starts 1 and 2 would end their
        // runs at the same place. With a most of 3 and a rest that can next match at 20, no start
        // before 17 reaches it, so the hint may rise to 17.
        if (restHint != kNone && restHint - most > *hint)
            *hint = restHint - most;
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
        const bool set = spanStart_[k] != kNone && spanLength_[k] != kNone;
        result.spanStart[k] = set ? static_cast<std::size_t>(spanStart_[k]) : ReferenceResult::kUnset;
        result.spanLength[k] = set ? static_cast<std::size_t>(spanLength_[k]) : 0;
    }
    return result;
}

ReferenceResult ReferenceMatcher::searchForward(const char* line, std::uint16_t start, bool skip) {
    gaveUp_ = false;
    patience_ = 0;
    return forward(line, start, skip, false);
}

ReferenceResult ReferenceMatcher::searchForwardOnTree(const char* line, std::uint16_t start) {
    gaveUp_ = false;
    patience_ = 0;
    return forward(line, start, false, true);
}

ReferenceResult ReferenceMatcher::forward(const char* line, std::uint16_t start, bool skip, bool onTree) {
    onTree_ = onTree;
    line_ = line;
    end_ = static_cast<std::ptrdiff_t>(std::strlen(line));
    subexprCount_ = 0;
    // An empty line, or a start at or behind the end, is not tried at all, so even a pattern that
    // could match the empty string finds nothing there.
    for (std::ptrdiff_t s = start; s < end_ && !gaveUp_;) {
        std::ptrdiff_t hint = kNone;
        std::ptrdiff_t end = 0;
        if (matchAt(s, end, &hint))
            return resultAt(s, end);
        s = skip && hint != kNone && hint > s ? hint : s + 1;
    }
    onTree_ = false;
    return {};
}

// Tries the starts from the first forward match up to `last` and keeps the match that ends nearest
// to `last`. The forward search has to run first: it sets line_ and resets the patience that the
// tries here go on using.
ReferenceResult ReferenceMatcher::searchBackward(const char* line, std::uint16_t start) {
    const ReferenceResult first = searchForward(line, 0, true);
    if (!first.found || gaveUp_)
        return {};
    const auto length = static_cast<std::ptrdiff_t>(std::strlen(line));
    const std::ptrdiff_t last = start < length ? start : length - 1;
    // The line now ends behind the character the search starts from, so a match cannot run past
    // it, and an atom for the line's end holds there.
    end_ = last + 1;
    bool kept = false;
    std::ptrdiff_t keptStart = 0;
    std::ptrdiff_t keptDistance = 0;
    for (auto candidate = static_cast<std::ptrdiff_t>(first.start); candidate <= last; ++candidate) {
        std::ptrdiff_t end = 0;
        if (!matchAt(candidate, end, nullptr))
            continue;
        const std::ptrdiff_t distance = last - (end - 1);
        // Ends are exclusive, so a match whose last character is at `last` has distance 0. For
        // `a*b` on "aab" the starts 0, 1 and 2 all have it: the longest search keeps 0, the
        // shortest moves on to 2.
        if (!kept || distance < keptDistance || (shortest_ && distance == keptDistance)) {
            kept = true;
            keptStart = candidate;
            keptDistance = distance;
        }
    }
    // Tries after the kept one may have overwritten the spans and the count, so the kept start is
    // matched once more to fill them in for resultAt.
    subexprCount_ = 0;
    if (!kept)
        return {};
    std::ptrdiff_t end = 0;
    matchAt(keptStart, end, nullptr);
    return resultAt(keptStart, end);
}

} // namespace znl::testing
