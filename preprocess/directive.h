// One logical line of a source file as the conditional stack sees it: its kind and parsed operand.
#pragma once

#include "preprocess/name_scan.h"
#include "preprocess/preprocess_error.h"

#include <cstddef>
#include <cstdint>

namespace znl {

struct EXPRESSION;
struct SYMBOL;

/// `DIRECTIVE::kind` values.
enum class DirectiveKind : std::uint16_t {
    DIR_OTHER = 0,  ///< a `#` line that is none of the others, `#` alone, or an unreadable `#include`
    DIR_TEXT = 1,   ///< any line not starting with `#`
    DIR_ELSE = 2,
    DIR_ENDIF = 3,
    DIR_IF = 4,
    DIR_ELIF = 5,
    DIR_IFDEF = 6,
    DIR_IFNDEF = 7,
    DIR_DEFINE = 8,
    DIR_UNDEF = 9,
    DIR_INCLUDE_USER = 10,   ///< `#include "file"`
    DIR_INCLUDE_SYSTEM = 11, ///< `#include <file>`
};

/// The result of parsing one logical line. Owns its text and operand; `destroyDirective` frees both.
/// The scanner makes records with `createDirective`, which stores the text with the record.
struct DIRECTIVE {
    std::uint16_t firstLine = 0; ///< physical line number of the first physical line
    std::uint16_t line = 0;      ///< the attributed line (0 in the preinclude file)
    char* text = nullptr;        ///< the logical line, comments removed, continuations joined
    DirectiveKind kind = DirectiveKind::DIR_OTHER;
    /// By kind; any of them may be missing (null) after an error.
    union Operand {
        EXPRESSION* expression; ///< DIR_IF, DIR_ELIF
        NameRecord* name;      ///< DIR_IFDEF, DIR_IFNDEF, DIR_UNDEF
        SYMBOL* macro;          ///< DIR_DEFINE: one reference to the new symbol
        /// DIR_INCLUDE_USER, DIR_INCLUDE_SYSTEM: the text between the delimiters; null without a
        /// closing delimiter.
        char* fileName;
        struct {
            std::uint16_t closeCount; ///< `}` that close blocks opened on earlier lines
            std::uint16_t openCount;  ///< `{` still open at the end of the line
        } braces;                     ///< DIR_TEXT
    } operand{};
    /// Full mode, DIR_IF and DIR_ELIF: the condition's text (in `text`), for the full evaluator.
    const char* condition = nullptr;
    /// Full mode: `#include MACRO`, the text to expand into the file name (kind DIR_INCLUDE_USER
    /// until the expansion tells).
    const char* computedInclude = nullptr;
    /// Full mode: `#include_next`, which goes on searching after the including file's directory.
    bool includeNext = false;
    /// Full mode: `#pragma once`.
    bool pragmaOnce = false;
    PreprocessError error = PreprocessError::None;
    /// The text for the error report, with the character at the error position replaced by 0xBF:
    /// `text` itself, not a copy (null with it when memory ran out before the line was read).
    const char* errorText = nullptr;
};

/// A record of kind `DIR_OTHER` with a copy of the `length` bytes at `text` stored with it (no
/// text when `text` is null); null when memory is exhausted.
DIRECTIVE* createDirective(const char* text, std::size_t length);

/// Frees the text and the operand by kind (the macro holder releases its reference), and the
/// record; null is fine. A text of its own (a heap copy put into a record by hand) is freed too.
void destroyDirective(DIRECTIVE* directive);

} // namespace znl
