// Preparing the matcher's working form of an atom list once, at compile time.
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

bool isZeroWidth(ReAtomKind kind) { return kind >= ATOM_LINE_START && kind <= ATOM_SUBEXPR_CLOSE; }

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

/// Returns the index of the first step behind the prefix.
std::size_t preparePrefix(const Program& program, std::size_t first, Filters& filters, char* prefixStorage) {
    filters.prefix = prefixStorage;
    filters.prefixKind = ATOM_CHAR;
    std::size_t i = first;
    if (i < program.stepCount && program.steps[i].kind == ATOM_TEXT) {
        filters.prefix = program.steps[i].text;
        filters.prefixLength = program.steps[i].width;
        filters.prefixKind = ATOM_TEXT;
        ++i;
    } else {
        for (; i < program.stepCount && program.steps[i].kind == ATOM_CHAR && program.steps[i].min > 0; ++i) {
            const Step& step = program.steps[i];
            for (unsigned n = 0; n < step.min && filters.prefixLength < kMaxPrefix; ++n)
                prefixStorage[filters.prefixLength++] = static_cast<char>(step.character);
            if (step.max != step.min || filters.prefixLength == kMaxPrefix) {
                ++i;
                break;
            }
        }
    }
    if (filters.prefixLength > 0)
        for (int folded = 0; folded < 2; ++folded) {
            const auto head = static_cast<unsigned char>(filters.prefix[0]);
            const auto tail = static_cast<unsigned char>(filters.prefix[filters.prefixLength - 1]);
            filters.prefixPairs[folded] = caseVariants(head, filters.prefixKind, folded == 0, filters.prefixFirst[folded]) &&
                                          caseVariants(tail, filters.prefixKind, folded == 0, filters.prefixLast[folded]);
        }
    return i;
}

void prepareFixedCharacter(const Program& program, Filters& filters) {
    const Step* chosen = nullptr;
    std::size_t chosenOffset = 0;
    std::size_t offset = 0;
    for (std::size_t j = 0; j < program.stepCount && program.steps[j].min == program.steps[j].max; ++j) {
        const Step& step = program.steps[j];
        if (step.kind == ATOM_CHAR && step.min > 0 &&
            (!chosen || step.character != program.steps[0].character || chosen->character == step.character)) {
            chosen = &step;
            chosenOffset = offset + (step.min - 1u);
        }
        offset += step.min * step.width;
    }
    if (!chosen)
        return;
    filters.fixedOffset = chosenOffset;
    for (int folded = 0; folded < 2; ++folded)
        filters.hasFixed[folded] = caseVariants(chosen->character, ATOM_CHAR, folded == 0, filters.fixed[folded]);
}

void prepareFilters(Program& program, char* prefixStorage) {
    Filters& filters = program.filters;
    std::size_t i = 0;
    while (i < program.stepCount && isZeroWidth(program.steps[i].kind)) {
        if (program.steps[i].kind == ATOM_LINE_START)
            filters.anchored = true;
        ++i;
    }
    // A match consumes its first character in the first step behind the zero-width ones that repeats
    // at least once; steps that may repeat zero times add their bytes and pass the choice on.
    ByteSet sets[2]{};
    for (std::size_t j = i; j < program.stepCount && !filters.hasFirstBytes; ++j) {
        const Step& step = program.steps[j];
        if (isZeroWidth(step.kind) || step.max == 0)
            continue;
        if (step.width == 0) // the empty text
            break;
        addFirstBytes(step, sets);
        if (step.min > 0)
            filters.hasFirstBytes = true;
    }
    for (int folded = 0; folded < 2; ++folded) {
        filters.firstBytes[folded] = sets[folded];
        filters.firstByteCount[folded] = sets[folded].count();
        for (unsigned c = 0; c < 256; ++c)
            if (sets[folded].has(static_cast<unsigned char>(c)))
                filters.soleFirstByte[folded] = static_cast<unsigned char>(c);
    }

    for (std::size_t j = preparePrefix(program, i, filters, prefixStorage); j < program.stepCount; ++j) {
        const Step& step = program.steps[j];
        if (step.kind != ATOM_CHAR || step.min == 0)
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
}

/// The steps that branch (the final step excepted: it never tries a rest) bound the memoized ones:
/// a step needs a row when a choice point lies before it and one at or behind it. The step right
/// behind the last choice point gets one too: the steps from there on never branch, so whether they
/// match depends on the position alone, and without the row `a*` followed by a thousand atoms ran
/// those atoms again for each of its 255 trials at every start.
struct ChoiceSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    bool any = false;

    explicit ChoiceSpan(const RE_ATOM* atoms) {
        std::size_t i = 0;
        for (const RE_ATOM* atom = atoms; atom && atom->next; atom = atom->next, ++i)
            if (atom->max > atom->min) {
                first = any ? first : i;
                last = i;
                any = true;
            }
    }
    std::size_t rows() const { return any ? last + 1 - first : 0; }
    int rowOf(std::size_t step) const {
        return any && first < step && step <= last + 1 ? static_cast<int>(step - first - 1) : -1;
    }
};

/// One block holds the program and all it points to, so building it fails or succeeds as a whole.
struct Layout {
    std::size_t size = 0;
    std::size_t place(std::size_t bytes) {
        const std::size_t at = size;
        size += (bytes + 15) & ~std::size_t{15};
        return at;
    }
};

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
        const std::size_t words = dirtyHigh / 64 - first + 1;
        for (int row = 0; row < rowCount; ++row)
            std::memset(rows + row * kWords + first, 0, words * sizeof(std::uint64_t));
    }
    dirtyLow = kSpan;
    dirtyHigh = 0;
    base = position;
}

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
    std::size_t stepCount = 0;
    std::size_t classCount = 0;
    for (const RE_ATOM* atom = atoms; atom; atom = atom->next) {
        ++stepCount;
        classCount += atom->kind == ATOM_CLASS;
    }
    const ChoiceSpan choices(atoms);
    Layout layout;
    const std::size_t programAt = layout.place(sizeof(Program));
    const std::size_t stepsAt = layout.place(stepCount * sizeof(Step));
    const std::size_t framesAt = layout.place(stepCount * sizeof(Frame));
    const std::size_t classesAt = layout.place(classCount * sizeof(ByteSet));
    const std::size_t prefixAt = layout.place(kMaxPrefix);
    const std::size_t memoAt = layout.place(choices.rows() * FailureMemo::kWords * sizeof(std::uint64_t));

    auto* block = static_cast<unsigned char*>(allocate(layout.size));
    if (!block)
        return nullptr;
    std::memset(block, 0, layout.size);
    auto* program = new (block + programAt) Program{};
    program->steps = reinterpret_cast<Step*>(block + stepsAt);
    program->stepCount = stepCount;
    program->frames = reinterpret_cast<Frame*>(block + framesAt);
    program->memo.rows = reinterpret_cast<std::uint64_t*>(block + memoAt);
    program->memo.rowCount = static_cast<int>(choices.rows());

    auto* classes = reinterpret_cast<ByteSet*>(block + classesAt);
    std::size_t i = 0;
    for (const RE_ATOM* atom = atoms; atom; atom = atom->next, ++i) {
        Step& step = program->steps[i];
        step.kind = atom->kind;
        step.min = atom->min;
        step.max = atom->max;
        step.width = static_cast<std::size_t>(atom->width);
        step.memoRow = choices.rowOf(i);
        switch (atom->kind) {
        case ATOM_CHAR:
            step.character = static_cast<unsigned char>(atom->value.character);
            step.upper = ansiUpperTable()[step.character];
            break;
        case ATOM_CLASS:
            *classes = classMembers(*atom->value.characterClass);
            step.members = classes++;
            break;
        case ATOM_TEXT:
            step.text = atom->value.text;
            step.width = std::strlen(step.text);
            break;
        case ATOM_SUBEXPR_OPEN:
        case ATOM_SUBEXPR_CLOSE:
            step.subexpr = atom->value.subexpr;
            break;
        default:
            break;
        }
    }
    for (std::size_t rest = 0; i-- > 0;) {
        Step& step = program->steps[i];
        rest += step.min * step.width;
        step.minimumRest = rest;
    }
    program->upper = ansiUpperTable();
    prepareFilters(*program, reinterpret_cast<char*>(block + prefixAt));
    return program;
}

void releaseProgram(Program* program) {
    if (program) {
        program->~Program();
        release(program);
    }
}

} // namespace znl::regex
