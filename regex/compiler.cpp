// The pattern parser, subexpression numbering, and the construction and destruction of expressions.
#include "regex/compiler.h"

#include "platform/core/memory.h"
#include "regex/operation_lock.h"
#include "regex/program.h"

#include <cstddef>
#include <cstring>

namespace znl::regex {

// Callers read compiled atoms, so the flag for an unbounded repeat went into free room.
static_assert(sizeof(void*) != 8 || (offsetof(RE_ATOM, next) == 24 && sizeof(RE_ATOM) == 32));

namespace {

/// The largest count; `max` also holds it for the repeats without a most.
constexpr std::uint8_t kLargestCount = 255;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// The character that `\c` stands for, in atoms and in classes alike; false for an invalid escape.
bool escapedCharacter(char c, char& out) {
    // A backslash at the pattern's end arrives here as NUL and takes the default case, so it is an
    // invalid escape and the cursor never passes the terminator.
    switch (c) {
    case '$': case '*': case '-': case '.': case '[': case ']': case '^': case '\\':
        out = c;
        return true;
    case 'b':
        out = '\b';
        return true;
    case 't':
        out = '\t';
        return true;
    default:
        return false;
    }
}

RE_ATOM* newAtom(ReAtomKind kind, std::int16_t width) {
    RE_ATOM* atom = static_cast<RE_ATOM*>(allocate(sizeof(RE_ATOM)));
    if (!atom) {
        report(kNoMemory, nullptr);
        return nullptr;
    }
    // Zeroing leaves `next` null, which ends the list, and the value pointers null, which
    // freeAtoms checks for a class atom.
    std::memset(atom, 0, sizeof *atom);
    atom->kind = kind;
    atom->width = width;
    atom->min = 1;
    atom->max = 1;
    return atom;
}

void freeRanges(RE_RANGE* range) {
    while (range) {
        RE_RANGE* next = range->next;
        release(range);
        range = next;
    }
}

/// Reads the pattern left to right; every failure is reported where it is found and ends the parse.
class Parser {
public:
    explicit Parser(const char* pattern) : at_(pattern) {}

    /// The whole list, or null after a report.
    RE_ATOM* parseList() {
        RE_ATOM* head = nullptr;
        RE_ATOM** tail = &head;
        while (*at_) {
            RE_ATOM* atom = parseAtom();
            if (atom) {
                *tail = atom;
                tail = &atom->next;
            }
            if (!atom || !parseModifier(*atom)) {
                freeAtoms(head);
                return nullptr;
            }
        }
        // Unpaired delimiters are reported only when the rest of the pattern parsed.
        if (unpaired_ || depth_ != 0) {
            report(kUnpairedSubexpr, nullptr);
            freeAtoms(head);
            return nullptr;
        }
        return head;
    }

private:
    static constexpr int kMaxDepth = 256;

    const char* at_;
    /// Subexpressions are numbered in the order of their `\(`; the open ones stand on the stack.
    std::uint16_t opened_ = 0;
    std::uint16_t open_[kMaxDepth];
    int depth_ = 0;
    bool unpaired_ = false;
    unsigned closed_ = 0; ///< bit k: subexpression k (1..9) has ended

    RE_ATOM* openSubexpression() {
        if (depth_ == kMaxDepth) {
            fail(kNestedTooDeeply, at_);
            return nullptr;
        }
        RE_ATOM* atom = newAtom(ATOM_SUBEXPR_OPEN, 0);
        if (!atom)
            return nullptr;
        if (opened_ < 0xFFFF)
            ++opened_;
        atom->value.subexpr = opened_;
        open_[depth_++] = opened_;
        at_ += 2;
        return atom;
    }

    RE_ATOM* closeSubexpression() {
        RE_ATOM* atom = newAtom(ATOM_SUBEXPR_CLOSE, 0);
        if (!atom)
            return nullptr;
        if (depth_ == 0) {
            unpaired_ = true;
        } else {
            atom->value.subexpr = open_[--depth_];
            if (atom->value.subexpr <= 9)
                closed_ |= 1u << atom->value.subexpr;
        }
        at_ += 2;
        return atom;
    }

    RE_ATOM* backReference() {
        const int number = at_[1] - '0';
        if (!(closed_ & (1u << number))) {
            fail(kInvalidBackReference, at_);
            return nullptr;
        }
        RE_ATOM* atom = newAtom(ATOM_BACKREFERENCE, 0);
        if (!atom)
            return nullptr;
        atom->value.subexpr = static_cast<std::uint16_t>(number);
        at_ += 2;
        return atom;
    }

    static bool fail(const char* message, const char* position) {
        report(message, position);
        return false;
    }

    RE_ATOM* parseAtom() {
        const char c = *at_;
        if (c == '^' || c == '$' || c == '.') {
            ++at_;
            return c == '^' ? newAtom(ATOM_LINE_START, 0)
                 : c == '$' ? newAtom(ATOM_LINE_END, 0)
                            : newAtom(ATOM_ANY, 1);
        }
        if (c == '\\') {
            switch (at_[1]) {
            case '<': at_ += 2; return newAtom(ATOM_WORD_START, 0);
            case '>': at_ += 2; return newAtom(ATOM_WORD_END, 0);
            case '(': return openSubexpression();
            case ')': return closeSubexpression();
            case '|': at_ += 2; return newAtom(ATOM_ALTERNATIVE, 0);
            default:
                if (at_[1] >= '1' && at_[1] <= '9')
                    return backReference();
                break;
            }
        }
        if (c == '[')
            return parseClass();
        char character = c;
        if (c == '\\') {
            if (!escapedCharacter(at_[1], character)) {
                fail(kInvalidEscape, at_);
                return nullptr;
            }
            ++at_;
        } else if (c == '*') {
            fail(kUnexpectedStar, at_);
            return nullptr;
        }
        ++at_;
        RE_ATOM* atom = newAtom(ATOM_CHAR, 1);
        if (atom)
            atom->value.character = character;
        return atom;
    }

    /// One element of a class at `position`: an escape or any character but NUL, `-` and `]`.
    static bool readElement(const char*& position, char& out) {
        const char c = *position;
        if (c == '\\') {
            if (!escapedCharacter(position[1], out))
                return false;
            position += 2;
            return true;
        }
        if (c == '\0' || c == '-' || c == ']')
            return false;
        out = c;
        ++position;
        return true;
    }

    RE_ATOM* parseClass() {
        RE_ATOM* atom = newAtom(ATOM_CLASS, 1);
        if (!atom)
            return nullptr;
        RE_CLASS* cls = static_cast<RE_CLASS*>(allocate(sizeof(RE_CLASS)));
        if (!cls) {
            release(atom);
            fail(kNoMemory, nullptr);
            return nullptr;
        }
        cls->negated = 0;
        cls->ranges = nullptr;
        // From here on the atom owns the class, so after a failing body freeAtoms releases atom,
        // class and the ranges read so far.
        atom->value.characterClass = cls;
        if (!parseClassBody(*cls)) {
            freeAtoms(atom);
            return nullptr;
        }
        return atom;
    }

    // Reads elements until one cannot be read, then insists on `]`. An invalid escape, or a `-`
    // with no element in front, therefore shows up as a missing bracket at that character. `[]`
    // passes with an empty range list, and `^` is special only directly behind the `[`.
    bool parseClassBody(RE_CLASS& cls) {
        ++at_; // '['
        if (*at_ == '^') {
            cls.negated = 1;
            ++at_;
        }
        RE_RANGE** tail = &cls.ranges;
        for (bool first = true;; first = false) {
            const char* elementStart = at_;
            char low;
            if (!readElement(at_, low))
                break;
            char high = low;
            if (*at_ == '-') {
                // A faulty range is reported as such only in first place; later it ends the list in
                // front of itself, so "[ab-]" says where the "]" was expected: at the "b".
                const char* afterDash = at_ + 1;
                const char* rangeEnd = afterDash;
                if (!readElement(rangeEnd, high)) {
                    if (first)
                        return fail(kInvalidRange, afterDash);
                    at_ = elementStart;
                    break;
                }
                // Order follows signed values, the form in which the range is stored: byte 0xE0
                // counts as -32, so a range from it to `z` (122) is accepted and the opposite one
                // is reversed.
                if (static_cast<signed char>(low) > static_cast<signed char>(high)) {
                    if (first)
                        return fail(kRangeReversed, rangeEnd);
                    at_ = elementStart;
                    break;
                }
                at_ = rangeEnd;
            }
            RE_RANGE* range = static_cast<RE_RANGE*>(allocate(sizeof(RE_RANGE)));
            if (!range)
                return fail(kNoMemory, nullptr);
            range->low = static_cast<signed char>(low);
            range->high = static_cast<signed char>(high);
            range->next = nullptr;
            *tail = range;
            tail = &range->next;
        }
        if (*at_ != ']')
            return fail(kExpectingBracket, at_);
        ++at_;
        return true;
    }

    /// Decimal digits at `at_` into `value`; false after a report when the count cannot be held.
    bool readCount(unsigned& value) {
        value = 0;
        while (isDigit(*at_)) {
            value = value * 10 + static_cast<unsigned>(*at_ - '0');
            if (value > kLargestCount)
                return fail(kCountTooLarge, at_);
            ++at_;
        }
        return true;
    }

    /// `\{m\}`, `\{m,\}` or `\{m,n\}` with `at_` behind the `\{`.
    bool parseCount(RE_ATOM& atom) {
        if (!isDigit(*at_))
            return fail(kCountExpected, at_);
        unsigned min;
        if (!readCount(min))
            return false;
        unsigned max = min;
        bool unbounded = false;
        if (*at_ == ',') {
            ++at_;
            max = kLargestCount;
            unbounded = !isDigit(*at_);
            if (!unbounded && !readCount(max))
                return false;
        }
        if (min > max)
            return fail(kMinAboveMax, at_);
        if (at_[0] != '\\' || at_[1] != '}')
            return fail(kExpectingCountEnd, at_);
        at_ += 2;
        atom.min = static_cast<std::uint8_t>(min);
        atom.max = static_cast<std::uint8_t>(max);
        atom.unbounded = unbounded;
        return true;
    }

    /// At most one modifier behind the atom; a second one is read as the next atom, so "a**" fails.
    bool parseModifier(RE_ATOM& atom) {
        if (*at_ == '*') {
            ++at_;
            atom.min = 0;
            atom.max = kLargestCount;
            atom.unbounded = 1;
        } else if (at_[0] == '\\' && at_[1] == '+') {
            at_ += 2;
            atom.min = 1;
            atom.max = kLargestCount;
            atom.unbounded = 1;
        } else if (at_[0] == '\\' && at_[1] == '?') {
            at_ += 2;
            atom.min = 0;
            atom.max = 1;
        } else if (at_[0] == '\\' && at_[1] == '{') {
            at_ += 2;
            if (!parseCount(atom))
                return false;
        } else {
            return true;
        }
        // A subexpression repeats as a whole, and a back-reference like a subexpression; the other
        // zero-width atoms have nothing to repeat.
        if (atom.width == 0 && atom.kind != ATOM_SUBEXPR_CLOSE && atom.kind != ATOM_BACKREFERENCE)
            return fail(kUnexpectedRepeat, at_);
        return true;
    }
};

} // namespace

RE_ATOM* compilePattern(const char* pattern) {
    // Nobody searches for an empty pattern; compiling it like the empty text keeps it harmless.
    if (!*pattern)
        return compileText(pattern);
    return Parser(pattern).parseList();
}

RE_ATOM* compileText(const char* text) {
    const std::size_t length = std::strlen(text);
    char* copy = static_cast<char*>(allocate(length + 1));
    if (!copy) {
        report(kNoMemory, nullptr);
        return nullptr;
    }
    std::memcpy(copy, text, length + 1);
    RE_ATOM* atom = newAtom(ATOM_TEXT, static_cast<std::int16_t>(length));
    // newAtom has reported its own failure, so only the copy is left to clean up.
    if (!atom) {
        release(copy);
        return nullptr;
    }
    atom->value.text = copy;
    return atom;
}

void freeAtoms(RE_ATOM* atoms) {
    while (atoms) {
        // Read before the atom is released, since the link lives inside it.
        RE_ATOM* next = atoms->next;
        if (atoms->kind == ATOM_CLASS && atoms->value.characterClass) {
            freeRanges(atoms->value.characterClass->ranges);
            release(atoms->value.characterClass);
        } else if (atoms->kind == ATOM_TEXT) {
            release(atoms->value.text);
        }
        release(atoms);
        atoms = next;
    }
}

} // namespace znl::regex

namespace znl {

// A null pattern is treated as empty. `atoms` is set only once the program exists, so a non-null
// list means that both are ready and REParsed can test it alone. After any failure both stay null,
// and until the assignment the list has to be freed here.
REGULAR_EXPRESSION::REGULAR_EXPRESSION(const char* pattern, int regularExpression)
    : errorPosition(nullptr), errorMessage(nullptr), atoms(nullptr), caseSensitive(1), shortestMatch(0),
      spans{}, subexprCount(0), program(nullptr) {
    if (setup(SETUP_CREATE)) {
        const char* text = pattern ? pattern : "";
        RE_ATOM* list = regularExpression ? regex::compilePattern(text) : regex::compileText(text);
        if (list) {
            program = regex::buildProgram(list);
            if (program) {
                atoms = list;
            } else {
                regex::report(regex::kNoMemory, nullptr);
                regex::freeAtoms(list);
            }
        }
    }
    setup(SETUP_DONE);
}

REGULAR_EXPRESSION::~REGULAR_EXPRESSION() {
    regex::freeAtoms(atoms);
    regex::releaseProgram(program);
}

} // namespace znl
