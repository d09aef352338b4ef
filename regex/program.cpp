// Preparing the matcher's working form of an atom list once, at compile time: the instructions,
// what each needs of the line, the failure memo's rows and the candidate filters.
#include "regex/program.h"

#include "platform/core/ansi.h"
#include "platform/core/memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace znl::regex {

namespace {

constexpr std::size_t kMaxPrefix = 64;
constexpr std::uint32_t kNoStep = ~std::uint32_t{0};
constexpr std::size_t kUnreachable = ~std::size_t{0};

ByteSet classMembers(const RE_CLASS& cls) {
    // A line of the wide face may hold NUL bytes, which classes treat like any other byte.
    ByteSet set{};
    for (unsigned c = 0; c < 256; ++c) {
        bool inRange = false;
        const signed char value = static_cast<signed char>(c);
        for (const RE_RANGE* range = cls.ranges; range && !inRange; range = range->next)
            inRange = range->low <= value && value <= range->high;
        if (!cls.ranges || inRange != (cls.negated != 0))
            set.add(static_cast<unsigned char>(c));
    }
    return set;
}

/// How many instructions `atoms` can become: an atom gives at most one, an alternative a branch and a
/// jump, a repeated subexpression or back-reference a loop's two ends, and the match ends the list.
std::size_t stepBound(const RE_ATOM* atoms) {
    std::size_t n = 1;
    for (const RE_ATOM* atom = atoms; atom; atom = atom->next)
        n += atom->kind == ATOM_ALTERNATIVE ? 2 : atom->kind == ATOM_SUBEXPR_CLOSE || atom->kind == ATOM_BACKREFERENCE ? 3 : 1;
    return n;
}

bool repeated(const RE_ATOM& atom) { return atom.min != 1 || atom.max != 1 || atom.unbounded; }

std::size_t mostOf(const RE_ATOM& atom) { return atom.unbounded ? kNoMost : atom.max; }

/// Turns the atom list into instructions. Alternatives become a chain of branches whose ends jump
/// behind the last; a repeated subexpression or back-reference is wrapped in a loop.
class Generator {
public:
    Generator(Program& program, ByteSet* classes) : program_(program), classes_(classes) {}

    void generate(const RE_ATOM* atoms) {
        alternation(atoms);
        emit(Op::Match);
    }

private:
    Program& program_;
    ByteSet* classes_;
    int optional_ = 0; ///< alternatives and repeats that may run zero times around what is emitted

    std::uint32_t here() const { return static_cast<std::uint32_t>(program_.stepCount); }

    Step& emit(Op op) {
        Step& step = program_.steps[program_.stepCount++];
        step.op = op;
        step.min = step.max = 1;
        step.memoRow = -1;
        step.mandatory = optional_ == 0;
        return step;
    }

    /// Whether an alternative follows the one that begins at `atom`, at its own depth.
    static bool anotherAlternative(const RE_ATOM* atom) {
        for (int depth = 0; atom; atom = atom->next) {
            if (atom->kind == ATOM_SUBEXPR_OPEN)
                ++depth;
            else if (atom->kind == ATOM_SUBEXPR_CLOSE && depth-- == 0)
                return false;
            else if (atom->kind == ATOM_ALTERNATIVE && depth == 0)
                return true;
        }
        return false;
    }

    static const RE_ATOM* matchingClose(const RE_ATOM* open) {
        int depth = 0;
        for (const RE_ATOM* atom = open->next; atom; atom = atom->next)
            if (atom->kind == ATOM_SUBEXPR_OPEN)
                ++depth;
            else if (atom->kind == ATOM_SUBEXPR_CLOSE && depth-- == 0)
                return atom;
        return nullptr; // the parser pairs every subexpression
    }

    /// The alternatives from `atom` up to the `\)` that ends their subexpression, or the end.
    void alternation(const RE_ATOM*& atom) {
        const bool several = anotherAlternative(atom);
        optional_ += several;
        std::uint32_t jumps = kNoStep; // chained through their targets until the end is known
        for (;;) {
            const bool more = anotherAlternative(atom);
            const std::uint32_t branch = here();
            if (more)
                emit(Op::Split);
            sequence(atom);
            if (!more)
                break;
            Step& jump = emit(Op::Jump);
            jump.target = jumps;
            jumps = here() - 1;
            program_.steps[branch].target = here();
            atom = atom->next; // the `\|`
        }
        for (std::uint32_t j = jumps; j != kNoStep;) {
            const std::uint32_t next = program_.steps[j].target;
            program_.steps[j].target = here();
            j = next;
        }
        optional_ -= several;
    }

    /// Adds `atom` to the run `run` when it repeats the same one-character atom right behind it:
    /// `a*a*` matches what `a*` matches, with the same longest (and shortest) ends, but tries every
    /// split of a run between the two, which made "a*a*a*a*a*a*a*a*b" slow on every line.
    bool joinRun(std::uint32_t run, const RE_ATOM& atom) {
        if (run == kNoStep || run + 1 != here() || atom.width != 1)
            return false;
        Step& step = program_.steps[run];
        if (step.kind != atom.kind)
            return false;
        if (atom.kind == ATOM_CHAR && step.character != static_cast<unsigned char>(atom.value.character))
            return false;
        if (atom.kind == ATOM_CLASS) {
            const ByteSet members = classMembers(*atom.value.characterClass);
            if (std::memcmp(&members, step.members, sizeof members) != 0)
                return false;
        }
        const std::size_t most = mostOf(atom);
        step.min += atom.min;
        step.max = step.max == kNoMost || most == kNoMost ? kNoMost : step.max + most;
        step.mandatory = step.mandatory || (optional_ == 0 && atom.min > 0);
        return true;
    }

    void sequence(const RE_ATOM*& atom) {
        // The last instruction, when it is a run of this sequence's own.
        std::uint32_t run = kNoStep;
        while (atom && atom->kind != ATOM_ALTERNATIVE && atom->kind != ATOM_SUBEXPR_CLOSE) {
            if (atom->kind == ATOM_SUBEXPR_OPEN) {
                const RE_ATOM& close = *matchingClose(atom);
                const std::uint16_t number = atom->value.subexpr;
                loop(close, [&] {
                    if (number <= 9)
                        emit(Op::Open).number = number;
                    atom = atom->next;
                    alternation(atom);
                    if (number <= 9)
                        emit(Op::Close).number = number;
                });
                atom = atom->next; // the `\)`
            } else {
                if (!joinRun(run, *atom)) {
                    loop(*atom, [&] { single(*atom); });
                    run = program_.steps[here() - 1].op == Op::Run ? here() - 1 : kNoStep;
                }
                atom = atom->next;
                continue;
            }
            run = kNoStep;
        }
    }

    /// Emits `body`, within a loop when `modifier` is a repeated subexpression or back-reference.
    template <class Body> void loop(const RE_ATOM& modifier, Body body) {
        const bool wrapped = (modifier.kind == ATOM_SUBEXPR_CLOSE || modifier.kind == ATOM_BACKREFERENCE) &&
                             repeated(modifier);
        if (!wrapped) {
            body();
            return;
        }
        const auto id = static_cast<std::uint16_t>(program_.loopCount++);
        const std::uint32_t enter = here();
        Step& head = emit(Op::LoopEnter);
        head.min = modifier.min;
        head.max = mostOf(modifier);
        head.number = id;
        optional_ += modifier.min == 0;
        body();
        optional_ -= modifier.min == 0;
        Step& tail = emit(Op::LoopNext);
        tail.min = modifier.min;
        tail.max = mostOf(modifier);
        tail.number = id;
        tail.target = enter;
        program_.steps[enter].target = here() - 1;
    }

    void single(const RE_ATOM& atom) {
        switch (atom.kind) {
        case ATOM_LINE_START:
        case ATOM_LINE_END:
        case ATOM_WORD_START:
        case ATOM_WORD_END:
            emit(Op::Assert).kind = atom.kind;
            return;
        case ATOM_BACKREFERENCE:
            emit(Op::BackReference).number = atom.value.subexpr;
            return;
        default:
            break;
        }
        const bool optional = atom.min == 0;
        optional_ += optional;
        Step& step = emit(Op::Run);
        optional_ -= optional;
        step.kind = atom.kind;
        step.min = atom.min;
        step.max = mostOf(atom);
        step.width = static_cast<std::size_t>(atom.width);
        switch (atom.kind) {
        case ATOM_CHAR:
            step.character = static_cast<unsigned char>(atom.value.character);
            step.upper = ansiUpperTable()[step.character];
            break;
        case ATOM_CLASS:
            *classes_ = classMembers(*atom.value.characterClass);
            step.members = classes_++;
            break;
        case ATOM_TEXT:
            step.text = atom.value.text;
            step.width = std::strlen(step.text);
            break;
        default:
            break;
        }
    }
};

/// The fewest characters from each instruction to the match: the shortest way through the
/// instruction graph, found by relaxing until nothing changes.
void computeMinimumRest(Program& program) {
    Step* steps = program.steps;
    const std::size_t n = program.stepCount;
    for (std::size_t i = 0; i < n; ++i)
        steps[i].minimumRest = steps[i].op == Op::Match ? 0 : kUnreachable;
    auto rest = [&](std::size_t pc) { return steps[pc].minimumRest; };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = n; i-- > 0;) {
            const Step& step = steps[i];
            std::size_t r = kUnreachable;
            switch (step.op) {
            case Op::Run:
                r = rest(i + 1) == kUnreachable ? kUnreachable : step.min * step.width + rest(i + 1);
                break;
            case Op::Assert:
            case Op::Open:
            case Op::Close:
            case Op::BackReference:
                r = rest(i + 1);
                break;
            case Op::Split:
                r = std::min(rest(i + 1), rest(step.target));
                break;
            case Op::Jump:
                r = rest(step.target);
                break;
            case Op::LoopEnter:
                r = step.min > 0 ? rest(i + 1) : std::min(rest(i + 1), rest(step.target + 1));
                break;
            case Op::LoopNext:
                r = std::min(rest(step.target + 1), rest(i + 1));
                break;
            case Op::Match:
                r = 0;
                break;
            }
            if (r < steps[i].minimumRest) {
                steps[i].minimumRest = r;
                changed = true;
            }
        }
    }
}

/// A repeat directly before the match never tries a rest, so it makes no choice.
bool makesChoice(const Program& program, std::size_t pc) {
    const Step& step = program.steps[pc];
    switch (step.op) {
    case Op::Run:
        return step.max > step.min && program.steps[pc + 1].op != Op::Match;
    case Op::Split:
    case Op::LoopNext:
        return true;
    case Op::LoopEnter:
        return step.max > step.min;
    default:
        return false;
    }
}

void addFirstBytes(const Step& step, ByteSet (&sets)[2]);

/// The follow sets of the runs that make choices before a run that needs a character.
void prepareFollowSets(Program& program, ByteSet* storage) {
    for (std::size_t pc = 0; pc + 1 < program.stepCount; ++pc) {
        Step& step = program.steps[pc];
        const Step& next = program.steps[pc + 1];
        if (step.op != Op::Run || step.width != 1 || step.max == step.min || next.op != Op::Run || next.width != 1 ||
            next.min == 0 || next.kind == ATOM_TEXT)
            continue;
        ByteSet sets[2]{};
        addFirstBytes(next, sets);
        storage[0] = sets[0];
        storage[1] = sets[1];
        step.follow = storage;
        storage += 2;
        for (int exact = 0; exact < 2; ++exact) {
            step.soleFollow[exact] = -1;
            if (sets[exact].count() == 1)
                for (unsigned c = 0; c < 256; ++c)
                    if (sets[exact].has(static_cast<unsigned char>(c)))
                        step.soleFollow[exact] = static_cast<std::int16_t>(c);
        }
    }
}

/// Memo rows go to the instructions between the first choice and the one right behind the last:
/// before the first, one path reaches each; behind the last nothing branches any more, so the
/// first instruction there is enough (without its row `a*` followed by a thousand atoms ran those
/// atoms again for each of its trials at every start). An instruction inside a loop depends on
/// the loop's count, and with back-references every instruction depends on what was recorded, so
/// those get none. Returns the number of rows.
int assignMemoRows(Program& program, bool backReferences) {
    if (backReferences)
        return 0;
    std::size_t first = 0;
    std::size_t last = 0;
    bool any = false;
    for (std::size_t pc = 0; pc < program.stepCount; ++pc)
        if (makesChoice(program, pc)) {
            first = any ? first : pc;
            last = pc;
            any = true;
        }
    if (!any)
        return 0;
    int rows = 0;
    int loopDepth = 0;
    for (std::size_t pc = 0; pc < program.stepCount; ++pc) {
        Step& step = program.steps[pc];
        if (step.op == Op::LoopNext)
            --loopDepth;
        const bool inside = loopDepth > 0 || step.op == Op::LoopNext;
        if (!inside && first < pc && pc <= last + 1 && step.op != Op::Jump && step.op != Op::Match)
            step.memoRow = rows++;
        if (step.op == Op::LoopEnter)
            ++loopDepth;
    }
    return rows;
}

/// The bytes one repetition of `step` can begin with: [0] ignoring case, [1] exactly.
void addFirstBytes(const Step& step, ByteSet (&sets)[2]) {
    const unsigned char* upper = ansiUpperTable();
    for (unsigned c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        bool exact = false;
        bool folded = false;
        switch (step.kind) {
        case ATOM_ANY:
            exact = folded = true;
            break;
        case ATOM_CHAR:
            exact = byte == step.character;
            folded = upper[byte] == step.upper;
            break;
        case ATOM_CLASS:
            exact = folded = step.members->has(byte);
            break;
        case ATOM_TEXT:
            exact = byte == static_cast<unsigned char>(step.text[0]);
            folded = asciiUpper(byte) == asciiUpper(static_cast<unsigned char>(step.text[0]));
            break;
        default:
            break;
        }
        if (folded)
            sets[0].add(byte);
        if (exact)
            sets[1].add(byte);
    }
}

/// The bytes `c` may appear as when compared the way a `kind` step compares; false when there are
/// more than two.
bool caseVariants(unsigned char c, ReAtomKind kind, bool folded, BytePair& out) {
    out = BytePair{c, c};
    if (!folded)
        return true;
    if (kind == ATOM_TEXT) {
        out.a = asciiUpper(c);
        out.b = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
        return true;
    }
    // Collects every byte that shares the upper case of `c`, in ascending order: 'a' gives the
    // pair 'A', 'a'. On a third one the pair is incomplete, so callers must go by the result and
    // not by `out`.
    const unsigned char* upper = ansiUpperTable();
    int found = 0;
    for (unsigned x = 1; x < 256; ++x)
        if (upper[x] == upper[c]) {
            (found == 0 ? out.a : out.b) = static_cast<unsigned char>(x);
            if (++found > 2)
                return false;
        }
    if (found == 1)
        out.b = out.a;
    return true;
}

/// What the first consuming instructions of every path can be, found by walking the instructions
/// that consume nothing: the first bytes, and whether every path passes `^` before it consumes.
class FirstStepWalk {
public:
    explicit FirstStepWalk(const Program& program, bool* visited) : program_(program), visited_(visited) {
        walk(0, false);
    }

    bool anchored() const { return anchored_; }
    /// False when a path reaches the match or a back-reference without a first byte.
    bool bounded() const { return bounded_; }
    ByteSet sets[2]{};

private:
    const Program& program_;
    bool* visited_; ///< two per instruction: reached without and with `^` behind
    bool anchored_ = true;
    bool bounded_ = true;

    void walk(std::size_t pc, bool pastLineStart) {
        for (;;) {
            bool& seen = visited_[2 * pc + pastLineStart];
            if (seen)
                return;
            seen = true;
            const Step& step = program_.steps[pc];
            switch (step.op) {
            case Op::Run:
                if (step.max > 0 && step.width > 0) {
                    anchored_ &= pastLineStart;
                    addFirstBytes(step, sets);
                    if (step.min > 0)
                        return;
                }
                ++pc;
                break;
            case Op::Assert:
                pastLineStart |= step.kind == ATOM_LINE_START;
                ++pc;
                break;
            case Op::Open:
            case Op::Close:
                ++pc;
                break;
            case Op::BackReference:
            case Op::Match:
                anchored_ &= pastLineStart;
                bounded_ = false;
                if (step.op == Op::Match)
                    return;
                ++pc;
                break;
            case Op::Split:
                walk(step.target, pastLineStart);
                ++pc;
                break;
            case Op::Jump:
                pc = step.target;
                break;
            case Op::LoopEnter:
                if (step.min == 0)
                    walk(step.target + 1, pastLineStart);
                ++pc;
                break;
            case Op::LoopNext: // a repetition that consumed nothing: another one, or on behind the loop
                walk(step.target + 1, pastLineStart);
                ++pc;
                break;
            }
        }
    }
};

/// The characters every match from `pc` begins with: a text, or the fixed repetitions of
/// characters, into `storage`. Returns the instruction behind them.
std::size_t readPrefix(const Program& program, std::size_t pc, Prefix& prefix, char* storage) {
    prefix.text = storage;
    prefix.length = 0;
    prefix.kind = ATOM_CHAR;
    while (pc < program.stepCount &&
           (program.steps[pc].op == Op::Assert || program.steps[pc].op == Op::Open || program.steps[pc].op == Op::Close))
        ++pc;
    if (program.steps[pc].op == Op::Run && program.steps[pc].kind == ATOM_TEXT) {
        prefix.text = program.steps[pc].text;
        prefix.length = program.steps[pc].width;
        prefix.kind = ATOM_TEXT;
        ++pc;
    } else {
        for (; program.steps[pc].op == Op::Run && program.steps[pc].kind == ATOM_CHAR && program.steps[pc].min > 0; ++pc) {
            const Step& step = program.steps[pc];
            for (unsigned n = 0; n < step.min && prefix.length < kMaxPrefix; ++n)
                storage[prefix.length++] = static_cast<char>(step.character);
            if (step.max != step.min || prefix.length == kMaxPrefix) {
                ++pc;
                break;
            }
        }
    }
    if (prefix.length > 0)
        for (int folded = 0; folded < 2; ++folded) {
            const auto head = static_cast<unsigned char>(prefix.text[0]);
            const auto tail = static_cast<unsigned char>(prefix.text[prefix.length - 1]);
            prefix.pairs[folded] = caseVariants(head, prefix.kind, folded == 0, prefix.first[folded]) &&
                                   caseVariants(tail, prefix.kind, folded == 0, prefix.last[folded]);
        }
    return pc;
}

/// The longest run of characters every match holds in a row: mandatory fixed repetitions of
/// characters with nothing but zero-width instructions between them.
void prepareLiteral(const Program& program, Filters& filters, char* storage) {
    std::size_t bestAt = 0;
    std::size_t bestLength = 0;
    for (std::size_t pc = 0; pc < program.stepCount; ++pc) {
        const Step& head = program.steps[pc];
        if (head.op != Op::Run || head.kind != ATOM_CHAR || head.min == 0 || !head.mandatory)
            continue;
        std::size_t length = 0;
        std::size_t end = pc;
        for (; end < program.stepCount; ++end) {
            const Step& step = program.steps[end];
            if (step.op == Op::Assert || step.op == Op::Open || step.op == Op::Close)
                continue;
            if (step.op != Op::Run || step.kind != ATOM_CHAR || step.min == 0)
                break;
            length += step.min;
            if (step.max != step.min)
                break;
        }
        if (length > bestLength) {
            bestLength = length;
            bestAt = pc;
        }
    }
    if (bestLength <= filters.prefix.length)
        return;
    Prefix& literal = filters.literal;
    literal.text = storage;
    literal.kind = ATOM_CHAR;
    for (std::size_t pc = bestAt; literal.length < bestLength && literal.length < kMaxPrefix; ++pc) {
        const Step& step = program.steps[pc];
        if (step.op != Op::Run)
            continue;
        for (unsigned n = 0; n < step.min && literal.length < kMaxPrefix; ++n)
            storage[literal.length++] = static_cast<char>(step.character);
    }
    for (int folded = 0; folded < 2; ++folded) {
        const auto head = static_cast<unsigned char>(literal.text[0]);
        const auto tail = static_cast<unsigned char>(literal.text[literal.length - 1]);
        literal.pairs[folded] = caseVariants(head, ATOM_CHAR, folded == 0, literal.first[folded]) &&
                                caseVariants(tail, ATOM_CHAR, folded == 0, literal.last[folded]);
    }
}

/// A pattern that is a choice of alternatives at its start (`uint32_t\|int64_t`) gets the prefix of
/// each, when every one has a usable prefix.
void prepareAlternatives(const Program& program, Filters& filters, char* storage) {
    std::size_t pc = 0;
    while (program.steps[pc].op == Op::Open || program.steps[pc].op == Op::Assert)
        ++pc;
    if (program.steps[pc].op != Op::Split)
        return;
    std::size_t count = 0;
    for (std::size_t branch = pc;; branch = program.steps[branch].target) {
        const bool last = program.steps[branch].op != Op::Split;
        if (count == Filters::kMaxAlternatives)
            return;
        Prefix& prefix = filters.alternatives[count];
        readPrefix(program, last ? branch : branch + 1, prefix, storage + count * kMaxPrefix);
        if (prefix.length == 0 || !prefix.pairs[0] || !prefix.pairs[1])
            return;
        ++count;
        if (last)
            break;
    }
    filters.alternativeCount = count;
}

void prepareFixedCharacter(const Program& program, Filters& filters) {
    const Step* chosen = nullptr;
    const Step* firstCharacter = nullptr;
    std::size_t chosenOffset = 0;
    std::size_t offset = 0;
    for (std::size_t pc = 0; pc < program.stepCount; ++pc) {
        const Step& step = program.steps[pc];
        if (step.op == Op::Assert || step.op == Op::Open || step.op == Op::Close)
            continue;
        if (step.op != Op::Run || step.min != step.max)
            break;
        if (step.kind == ATOM_CHAR && step.min > 0) {
            firstCharacter = firstCharacter ? firstCharacter : &step;
            if (!chosen || step.character != firstCharacter->character || chosen->character == step.character) {
                chosen = &step;
                chosenOffset = offset + (step.min - 1u);
            }
        }
        offset += step.min * step.width;
    }
    if (!chosen)
        return;
    filters.fixedOffset = chosenOffset;
    // Within a prefix that is scanned for, the scan has seen it already.
    const bool inPrefix = chosenOffset < filters.prefix.length;
    for (int folded = 0; folded < 2; ++folded)
        filters.hasFixed[folded] = !(inPrefix && filters.prefix.pairs[folded]) &&
                                   caseVariants(chosen->character, ATOM_CHAR, folded == 0, filters.fixed[folded]);
}

void prepareRunEnd(const Program& program, Filters& filters) {
    const Step& run = program.steps[0];
    if (run.op != Op::Run || run.width != 1 || run.min != 0 || !run.follow)
        return;
    ByteSet runBytes[2]{};
    addFirstBytes(run, runBytes);
    for (int exact = 0; exact < 2; ++exact) {
        const ByteSet& follow = run.follow[exact];
        bool disjoint = true;
        for (int i = 0; i < 4; ++i)
            disjoint &= (follow.bits[i] & runBytes[exact].bits[i]) == 0;
        const int count = follow.count();
        if (!disjoint || count < 1 || count > 2)
            continue;
        BytePair& pair = filters.runEnd[exact];
        int found = 0;
        for (unsigned c = 0; c < 256; ++c)
            if (follow.has(static_cast<unsigned char>(c)))
                (found++ == 0 ? pair.a : pair.b) = static_cast<unsigned char>(c);
        if (count == 1)
            pair.b = pair.a;
        filters.runBytes[exact] = runBytes[exact];
        filters.hasRunEnd[exact] = true;
    }
}

void prepareFilters(Program& program, char* prefixStorage, bool* visited) {
    Filters& filters = program.filters;
    const FirstStepWalk first(program, visited);
    filters.anchored = first.anchored();
    filters.hasFirstBytes = first.bounded();
    for (int folded = 0; folded < 2; ++folded) {
        const ByteSet& set = first.sets[folded];
        filters.firstBytes[folded] = set;
        filters.firstByteCount[folded] = set.count();
        int ranges = 0;
        for (unsigned c = 0; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            if (!set.has(byte))
                continue;
            filters.soleFirstByte[folded] = byte;
            if (c > 0 && set.has(static_cast<unsigned char>(c - 1)) && ranges <= kMaxScanRanges)
                filters.scanRanges[folded][ranges - 1].high = byte;
            else if (++ranges <= kMaxScanRanges)
                filters.scanRanges[folded][ranges - 1] = ByteRange{byte, byte};
        }
        filters.scanRangeCount[folded] = ranges <= kMaxScanRanges ? ranges : 0;
    }

    const std::size_t behindPrefix = readPrefix(program, 0, filters.prefix, prefixStorage);
    if (filters.prefix.length == 0)
        prepareAlternatives(program, filters, prefixStorage + 2 * kMaxPrefix);
    prepareLiteral(program, filters, prefixStorage + kMaxPrefix);
    for (std::size_t pc = behindPrefix; pc < program.stepCount; ++pc) {
        const Step& step = program.steps[pc];
        if (step.op != Op::Run || step.kind != ATOM_CHAR || step.min == 0 || !step.mandatory)
            continue;
        for (int folded = 0; folded < 2; ++folded) {
            BytePair pair;
            std::size_t& count = filters.requiredCount[folded];
            const BytePair* known = filters.required[folded];
            if (count < Filters::kMaxRequired && caseVariants(step.character, ATOM_CHAR, folded == 0, pair) &&
                std::none_of(known, known + count, [&](BytePair k) { return k.a == pair.a && k.b == pair.b; }))
                filters.required[folded][count++] = pair;
        }
    }
    prepareFixedCharacter(program, filters);
    prepareRunEnd(program, filters);
}

/// One block holds the program and all it points to but the growing stacks, so building it fails
/// or succeeds as a whole.
struct Layout {
    std::size_t size = 0;
    // Returns the offset of the new part and rounds the size up to 16, which keeps the next part
    // aligned: placing 40 bytes at 0 moves the size to 48.
    std::size_t place(std::size_t bytes) {
        const std::size_t at = size;
        size += (bytes + 15) & ~std::size_t{15};
        return at;
    }
};

bool grow(void*& block, std::size_t& capacity, std::size_t itemSize) {
    void* grown = reallocate(block, 2 * capacity * itemSize);
    if (!grown)
        return false;
    block = grown;
    capacity *= 2;
    return true;
}

} // namespace

int ByteSet::count() const {
    int n = 0;
    for (std::uint64_t word : bits)
        n += std::popcount(word);
    return n;
}

void FailureMemo::restart(std::size_t position) {
    if (dirtyLow <= dirtyHigh) {
        const std::size_t first = dirtyLow / 64;
        const std::size_t count = dirtyHigh / 64 - first + 1;
        for (int row = 0; row < rowCount; ++row)
            std::memset(rows + row * words + first, 0, count * sizeof(std::uint64_t));
    }
    dirtyLow = span;
    dirtyHigh = 0;
    base = position;
}

bool FailureMemo::prepare(std::size_t length) {
    if (rowCount == 0)
        return true;
    // Positions 0 to `length` (the end) all have a bit.
    const std::size_t wanted = (length / 64 + 1) * 64;
    const std::size_t rowBytes = sizeof(std::uint64_t) * static_cast<std::size_t>(rowCount);
    if (wanted > span && wanted / 64 <= kMostBytes / rowBytes) {
        const std::size_t grown = std::min(std::max(wanted, 2 * span), kMostBytes / rowBytes * 64);
        const std::size_t bytes = grown / 64 * rowBytes;
        if (auto* block = static_cast<std::uint64_t*>(allocate(bytes))) {
            std::memset(block, 0, bytes);
            release(rows);
            rows = block;
            span = grown;
            words = grown / 64;
            dirtyLow = span;
            dirtyHigh = 0;
        }
    }
    restart(0);
    for (int row = 0; row < rowCount; ++row)
        known[row] = PositionRange{1, 0};
    return span > length;
}

// Filled on the first call and kept for the life of the process, so programs can hold the pointer
// without owning it.
const unsigned char* ansiUpperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (unsigned c = 0; c < 256; ++c)
            t[c] = ansiUpperChar(static_cast<unsigned char>(c));
        return t;
    }();
    return table.data();
}

Program* buildProgram(const RE_ATOM* atoms) {
    const std::size_t bound = stepBound(atoms);
    std::size_t classCount = 0;
    std::size_t loopBound = 0;
    bool backReferences = false;
    for (const RE_ATOM* atom = atoms; atom; atom = atom->next) {
        classCount += atom->kind == ATOM_CLASS;
        loopBound += atom->kind == ATOM_SUBEXPR_CLOSE || atom->kind == ATOM_BACKREFERENCE;
        backReferences |= atom->kind == ATOM_BACKREFERENCE;
    }

    // The steps and their memo rows are known only after generating, so the block is laid out for
    // the bound and the memo gets its own block.
    Layout layout;
    const std::size_t programAt = layout.place(sizeof(Program));
    const std::size_t stepsAt = layout.place(bound * sizeof(Step));
    const std::size_t classesAt = layout.place(classCount * sizeof(ByteSet));
    const std::size_t prefixAt = layout.place((2 + Filters::kMaxAlternatives) * kMaxPrefix);
    const std::size_t stateAt = layout.place(PathState::slots(loopBound) * sizeof(std::size_t));
    const std::size_t visitedAt = layout.place(2 * bound);
    const std::size_t followAt = layout.place(2 * bound * sizeof(ByteSet));

    auto* block = static_cast<unsigned char*>(allocate(layout.size));
    if (!block)
        return nullptr;
    std::memset(block, 0, layout.size);
    auto* program = new (block + programAt) Program{};
    program->steps = reinterpret_cast<Step*>(block + stepsAt);
    program->state = reinterpret_cast<std::size_t*>(block + stateAt);
    program->upper = ansiUpperTable();
    Generator(*program, reinterpret_cast<ByteSet*>(block + classesAt)).generate(atoms);
    program->bounded = backReferences || program->loopCount > 0;
    computeMinimumRest(*program);
    prepareFollowSets(*program, reinterpret_cast<ByteSet*>(block + followAt));
    prepareFilters(*program, reinterpret_cast<char*>(block + prefixAt), reinterpret_cast<bool*>(block + visitedAt));

    const int rows = assignMemoRows(*program, backReferences);
    FailureMemo& memo = program->memo;
    memo.rowCount = rows;
    memo.span = FailureMemo::kLeastSpan;
    memo.words = memo.span / 64;
    // A path of a pattern without loops runs each instruction at most once, with at most a choice
    // and a memo entry each and three recordings for a subexpression mark.
    program->choiceCapacity = 2 * program->stepCount + 4;
    program->trailCapacity = 3 * program->stepCount + 4;
    const std::size_t memoBytes = static_cast<std::size_t>(rows) * memo.words * sizeof(std::uint64_t);
    memo.rows = static_cast<std::uint64_t*>(rows > 0 ? allocate(memoBytes) : nullptr);
    memo.known = static_cast<PositionRange*>(rows > 0 ? allocate(static_cast<std::size_t>(rows) * sizeof(PositionRange)) : nullptr);
    program->choices = static_cast<Choice*>(allocate(program->choiceCapacity * sizeof(Choice)));
    program->trail = static_cast<TrailEntry*>(allocate(program->trailCapacity * sizeof(TrailEntry)));
    if ((rows > 0 && (!memo.rows || !memo.known)) || !program->choices || !program->trail) {
        releaseProgram(program);
        return nullptr;
    }
    if (rows > 0)
        std::memset(memo.rows, 0, memoBytes);
    memo.dirtyLow = memo.span;
    return program;
}

void releaseProgram(Program* program) {
    if (program) {
        release(program->memo.rows);
        release(program->memo.known);
        release(program->choices);
        release(program->trail);
        program->~Program();
        release(program);
    }
}

bool growChoices(Program& program) {
    void* block = program.choices;
    if (!grow(block, program.choiceCapacity, sizeof(Choice)))
        return false;
    program.choices = static_cast<Choice*>(block);
    return true;
}

bool growTrail(Program& program) {
    void* block = program.trail;
    if (!grow(block, program.trailCapacity, sizeof(TrailEntry)))
        return false;
    program.trail = static_cast<TrailEntry*>(block);
    return true;
}

} // namespace znl::regex
