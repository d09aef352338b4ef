// One logical line of a source file as the conditional stack sees it: its kind and parsed operand.
#pragma once

#include "platform/core/memory.h"
#include "preprocess/expression.h"
#include "preprocess/heap_text.h"
#include "preprocess/name_scan.h"
#include "preprocess/preprocess_error.h"
#include "preprocess/symbol.h"

#include <cstddef>
#include <cstdint>
#include <variant>

namespace znl {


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

/// Full mode: `#elifdef NAME` and `#elifndef NAME`, which are `DIR_ELIF` with a name.
enum class DefinedTest : std::uint8_t { None, Defined, NotDefined };

/// Full mode: `#pragma push_macro("NAME")` and `pop_macro`, also as `_Pragma("…")`.
enum class PragmaMacro : std::uint8_t { None, Push, Pop };

/// Full mode: gcc's `#assert` and `#unassert`.
enum class AssertionDirective : std::uint8_t { None, Assert, Unassert };

/// The braces of a text line.
struct Braces {
    std::uint32_t closeCount = 0; ///< `}` that close blocks opened on earlier lines
    std::uint32_t openCount = 0;  ///< `{` still open at the end of the line
};

/// The result of parsing one logical line, with its operand. The scanner makes records with
/// `createDirective`, which stores the text with the record.
struct DIRECTIVE {
    std::uint32_t firstLine = 0; ///< physical line number of the first physical line
    std::uint32_t line = 0;      ///< the attributed line (0 in the preinclude file)
    char* text = nullptr;        ///< the logical line, comments removed, continuations joined
    DirectiveKind kind = DirectiveKind::DIR_OTHER;
    /// The directive's name as spelled ("ifdef", "elifndef"); "" for a text line or an unknown one.
    const char* keyword = "";
    DefinedTest definedTest = DefinedTest::None;
    /// By kind: the condition (DIR_IF, DIR_ELIF), the name (DIR_IFDEF, DIR_IFNDEF, DIR_UNDEF), the
    /// new symbol (DIR_DEFINE), the text between the delimiters (DIR_INCLUDE_USER,
    /// DIR_INCLUDE_SYSTEM) or the braces (DIR_TEXT). None after an error, and for an include
    /// without a closing delimiter.
    std::variant<std::monostate, ExpressionTree, NameRecord, SymbolRef, OwnedText, Braces> operand;
    /// Full mode, DIR_IF and DIR_ELIF: the condition's text (in `text`), for the full evaluator.
    const char* condition = nullptr;
    /// Full mode: `#include MACRO`, the text to expand into the file name (kind DIR_INCLUDE_USER
    /// until the expansion tells).
    const char* computedInclude = nullptr;
    /// Full mode: `#include_next`, which goes on searching after the including file's directory.
    bool includeNext = false;
    /// Full mode: `#pragma once`.
    bool pragmaOnce = false;
    /// Full mode: `#import`, an include of a file that is included once in all.
    bool importOnce = false;
    /// Full mode: the line saves or restores the definition of the macro `pragmaMacroName`.
    PragmaMacro pragmaMacro = PragmaMacro::None;
    OwnedText pragmaMacroName;
    /// Full mode, a text line: how often `__COUNTER__` is written in it.
    std::uint32_t counterUses = 0;
    /// Full mode: `#assert` or `#unassert`, with the text after it (in `text`).
    AssertionDirective assertion = AssertionDirective::None;
    const char* assertionText = nullptr;
    PreprocessError error = PreprocessError::None;
    /// The text for the error report, with the character at the error position replaced by 0xBF:
    /// `text` itself, not a copy (null with it when memory ran out before the line was read).
    const char* errorText = nullptr;

    // The operand by kind, or null (no braces) when it is missing.
    const EXPRESSION* expression() const {
        const ExpressionTree* tree = std::get_if<ExpressionTree>(&operand);
        return tree ? tree->get() : nullptr;
    }
    const char* name() const {
        const NameRecord* record = std::get_if<NameRecord>(&operand);
        return record ? record->name.get() : nullptr;
    }
    SYMBOL* macro() const {
        const SymbolRef* symbol = std::get_if<SymbolRef>(&operand);
        return symbol ? symbol->get() : nullptr;
    }
    const char* fileName() const {
        const OwnedText* name = std::get_if<OwnedText>(&operand);
        return name ? name->get() : nullptr;
    }
    Braces braces() const {
        const Braces* braces = std::get_if<Braces>(&operand);
        return braces ? *braces : Braces{};
    }
};

/// A record of kind `DIR_OTHER` with a copy of the `length` bytes at `text` stored with it (no
/// text when `text` is null); null when memory is exhausted.
Owned<DIRECTIVE> createDirective(const char* text, std::size_t length);

} // namespace znl
