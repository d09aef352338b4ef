// Preprocessing tokens of one logical line, as compilers split it, for macro expansion and the
// expressions of conditional inclusion.
#pragma once

#include "platform/core/engine_containers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace znl {

enum class PpTokenKind : std::uint8_t {
    Identifier,
    Number,        ///< a pp-number: `12`, `0x1F`, `1e+5`, `1'000` in C++, also `0.5f`
    CharLiteral,   ///< with its prefix: `'a'`, `L'\0'`, `u8'x'`
    StringLiteral, ///< with its prefix, raw strings included
    Punctuator,    ///< digraphs are kept under their plain spelling (`%:` is `#`)
    Other,         ///< a character no token starts with, or an unterminated quote and the rest
    Placemarker,   ///< the empty argument around `##` while a macro is substituted; never seen outside
};

struct PpToken {
    PpTokenKind kind = PpTokenKind::Other;
    /// White space stood before the token (for `#` and for telling `F(` from `F (` in a `#define`).
    bool spaceBefore = false;
    /// An identifier that named a macro while that macro was being expanded: it is never expanded
    /// again, even when the text around it is rescanned later.
    bool noExpand = false;
    /// In a macro body: the index of the parameter this token names, or -1.
    std::int16_t parameter = -1;
    EngineString text;

    bool is(std::string_view spelling) const {
        return (kind == PpTokenKind::Punctuator || kind == PpTokenKind::Identifier) && text == spelling;
    }
};

using PpTokens = EngineVector<PpToken>;

/// How the language of the file changes the split.
struct LexLanguage {
    /// C++: raw string literals and digit separators (`1'000`) in numbers.
    bool cplusplus = false;
};

/// Splits `text` (a logical line without comments) into tokens. Never fails: what starts no token
/// becomes an `Other` token of one character.
PpTokens tokenizeLine(std::string_view text, LexLanguage language = {});

/// The line as a compiler would spell it: tokens separated by one space where white space stood.
EngineString spellTokens(const PpTokens& tokens, std::size_t first = 0, std::size_t end = SIZE_MAX);

} // namespace znl
