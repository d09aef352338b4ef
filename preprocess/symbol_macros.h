// The symbol table of a run seen as the macros in force at one line, for full-mode expansion.
#pragma once

#include "preprocess/macro_definition.h"

#include <cstdint>
#include <optional>

namespace znl {

class SYMBOL_TABLE;
struct SYMBOL;

/// Answers the expander from a symbol table. A symbol's tokens are read once, the first time it
/// is expanded, and kept beside it for the rest of the run: a header's macros are expanded on
/// many lines, and the table is only ever appended to, so a symbol never changes under its tokens.
///
/// Parameters as the scanner keeps them: `...` is the variable arguments (`__VA_ARGS__`), `name...`
/// GNU's named form.
class SymbolMacros : public MacroLookup {
public:
    explicit SymbolMacros(LexLanguage language) : language_(language) {}

    /// The table and the top-level line whose definitions count; `physicalLine` is `__LINE__`.
    void lookAt(const SYMBOL_TABLE* symbols, std::uint32_t line, std::uint32_t physicalLine);

    const MacroDefinition* find(std::string_view name) const override;

    /// `__COUNTER__` was used `uses` times where no condition reads it (in a line of text).
    void advanceCounter(std::uint32_t uses) { counter_ += uses; }

    /// The definition of `symbol` as compilers read it; null when they would refuse it (a `#`
    /// before no parameter, `##` at an end).
    const MacroDefinition* definitionOf(const SYMBOL& symbol) const;

private:
    LexLanguage language_;
    const SYMBOL_TABLE* symbols_ = nullptr;
    std::uint32_t line_ = 0;
    std::uint32_t physicalLine_ = 0;
    mutable std::uint32_t spelledLine_ = 0;
    mutable MacroDefinition lineMacro_;
    /// `__COUNTER__`: the next value it gives, counted over the run as gcc counts over the
    /// translation unit.
    mutable std::uint32_t counter_ = 0;
    mutable MacroDefinition counterMacro_;
    mutable EngineMap<const SYMBOL*, std::optional<MacroDefinition>> definitions_;
};

} // namespace znl
