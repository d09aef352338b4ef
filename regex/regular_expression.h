// The compiled search pattern of libZNLRE and the results of its last search: the class face.
#pragma once

#include <cstdint>

#define ZNLRE_API __attribute__((visibility("default")))

namespace znl {

namespace regex {
struct Program;
}

/// Kinds of compiled atoms, with the values the compiled form has always used.
enum ReAtomKind : std::uint16_t {
    ATOM_ANY = 1,           ///< `.`
    ATOM_CHAR = 2,          ///< a plain or escaped character
    ATOM_CLASS = 3,         ///< `[...]`, `[^...]`
    ATOM_LINE_START = 4,    ///< `^`
    ATOM_LINE_END = 5,      ///< `$`
    ATOM_WORD_START = 6,    ///< `\<`
    ATOM_WORD_END = 7,      ///< `\>`
    ATOM_SUBEXPR_OPEN = 8,  ///< `\(`
    ATOM_SUBEXPR_CLOSE = 9, ///< `\)`
    ATOM_TEXT = 10,         ///< the whole pattern in literal mode
    ATOM_ALTERNATIVE = 11,  ///< `\|`: what stands before it in its subexpression (or the pattern), or what follows
    ATOM_BACKREFERENCE = 12, ///< `\1`..`\9`: the text that subexpression matched, once more
};

/// One range of a class. Characters order as signed 8-bit values, so 0x80..0xFF come before 0x00.
struct RE_RANGE {
    signed char low;
    signed char high;
    RE_RANGE* next;
};

struct RE_CLASS {
    std::int16_t negated; ///< nonzero for `[^...]`
    RE_RANGE* ranges;     ///< in pattern order; null for `[]` and `[^]`, which match any character
};

/// One node of the compiled list.
struct RE_ATOM {
    std::int16_t width; ///< characters one repetition consumes (0 for anchors and subexpression marks)
    ReAtomKind kind;
    union {
        char character;        ///< ATOM_CHAR
        RE_CLASS* characterClass; ///< ATOM_CLASS, owned by the atom
        char* text;            ///< ATOM_TEXT, the atom's own NUL-terminated copy
        std::uint16_t subexpr; ///< ATOM_SUBEXPR_OPEN / ATOM_SUBEXPR_CLOSE / ATOM_BACKREFERENCE
    } value;
    /// Fewest and most repetitions; `*`, `\+` and `\{m,\}` store 255 in `max` and set `unbounded`.
    /// On ATOM_SUBEXPR_CLOSE they repeat the whole subexpression.
    std::uint8_t min;
    std::uint8_t max;
    /// Nonzero: no most, whatever `max` says. It takes room the alignment of `next` left free, so
    /// the record keeps its size and the places of its fields.
    std::uint8_t unbounded;
    RE_ATOM* next;
};

/// A piece of the searched line: the whole match or one subexpression.
struct ReSpan {
    const char* start;
    std::uint16_t length;
};

enum SETUP_KIND { SETUP_CREATE = 0, SETUP_SEARCH = 1, SETUP_DONE = 2 };

/// One compiled pattern and the results of its last search.
///
/// Only one operation of the library runs at a time on a thread: every operation opens the thread's
/// operation lock with `setup` and closes it before returning, and an operation on a second
/// expression while the lock is held for the first fails with "Busy!". An expression is used by one
/// thread at a time; threads that search side by side each create their own.
class ZNLRE_API REGULAR_EXPRESSION {
public:
    /// Compiles `pattern` (a null pattern counts as empty): nonzero `regularExpression` selects
    /// the regular-expression syntax, 0 takes the whole pattern as plain text. On failure `atoms`
    /// stays null and `errorMessage` / `errorPosition` say why and where.
    REGULAR_EXPRESSION(const char* pattern, int regularExpression);
    ~REGULAR_EXPRESSION();
    REGULAR_EXPRESSION(const REGULAR_EXPRESSION&) = delete;
    REGULAR_EXPRESSION& operator=(const REGULAR_EXPRESSION&) = delete;

    /// Finds the leftmost match that starts at or after `start`. On success `matchStart` and
    /// `matchEnd` (one past the last matched character) point into `line`. `skip` nonzero lets the
    /// search jump over start positions that cannot match; the result is the same either way.
    int searchLine(const char* line, std::uint16_t start, const char*& matchStart, const char*& matchEnd,
                   int skip);
    /// Finds the match whose last character lies nearest before or at `start` (the last character
    /// when `start` lies beyond it), with the line counting as ending there. Start positions from
    /// the first forward match of the whole line up to `start` compete; a tie keeps the earlier,
    /// longer match, in shortest mode the later one. Fails when the whole line holds no match.
    int searchLineBackward(const char* line, std::uint16_t start, const char*& matchStart,
                           const char*& matchEnd);
    /// The replacement for the last successful search built from `replaceTemplate` (`&`, `\1`..`\9`,
    /// `\U \L \u \l \E`), or null for the empty text or when memory runs out. Give it back through
    /// `deleteReplaceString`.
    char* createReplaceString(const char* replaceTemplate);
    void deleteReplaceString(char* replacement);

    /// Opens (SETUP_CREATE, SETUP_SEARCH) or closes (SETUP_DONE) the operation lock; 0 on failure
    /// with `errorMessage` set.
    int setup(SETUP_KIND kind);
    /// Subexpression recorders of the matcher; they act on the expression whose operation is open
    /// (on this one when none is).
    void resetSubexprs();
    int startSetSubexpr(std::uint16_t number, const char* position);
    int endSetSubexpr(std::uint16_t number, const char* position);

    const char* errorPosition; ///< into the caller's pattern, or null
    const char* errorMessage;  ///< a constant text of the library, or null
    RE_ATOM* atoms;            ///< null when the pattern did not compile ("not parsed")
    std::int16_t caseSensitive; ///< read when an operation opens; 1 from construction
    std::int16_t shortestMatch; ///< repetitions prefer the fewest characters; 0 from construction
    ReSpan spans[10];         ///< 0: the last match; 1..9: its subexpressions
    std::uint16_t subexprCount; ///< the last subexpression recorded
    /// The matcher's working form of `atoms` and its scratch storage; internal to the library.
    regex::Program* program;
};

} // namespace znl
