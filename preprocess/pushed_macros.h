// gcc's `#pragma push_macro("NAME")` and `pop_macro("NAME")`: a definition saved and put back.
#pragma once

#include "platform/core/engine_containers.h"
#include "preprocess/symbol.h"

#include <cstdint>

namespace znl {

class SYMBOL_TABLE;

/// The definitions saved by `push_macro` in one run, each name's a stack of its own; a run's
/// files share it, as a compiler's translation unit does.
class PushedMacros {
public:
    /// Saves the definition of `name` in force at top-level line `line` (none when undefined).
    void push(const SYMBOL_TABLE& table, const char* name, std::uint32_t line);
    /// Puts back the definition saved last for `name`: what is defined at top-level line
    /// `attributedLine` ends, and the saved one (if any) is defined anew, both recorded at
    /// `recordedLine`. Nothing without a saved one, as in gcc. False when memory ran out.
    bool pop(SYMBOL_TABLE& table, const char* name, std::uint32_t attributedLine, std::uint32_t recordedLine);

private:
    /// Null for a name that was undefined when it was pushed.
    EngineMap<EngineString, EngineVector<SymbolRef>> saved_;
};

} // namespace znl
