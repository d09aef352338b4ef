// What the browser and the symbol box show of one symbol record, taken from its table at once so
// that a shown record needs nothing of the table afterwards.
#pragma once

#include "preprocess/symbol_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace znl {

/// One element of a definition's include path, innermost first in `SymbolFacts::chain`.
struct ChainItem {
    std::uint32_t line = 0;
    std::string path;
    /// The include depth of `path` (0: the top-level file).
    std::uint32_t depth = 0;
};

struct SymbolFacts {
    /// The table's browse text ("[12]  NAME (a, b)").
    std::string displayText;
    /// The definition text, "" when none.
    std::string body;
    /// A plain number, or the body evaluated as an `#if` expression at the line looked up at.
    std::optional<std::int32_t> value;
    /// The value is an unsigned constant (shown without a sign in decimal).
    bool valueUnsigned = false;
    std::vector<ChainItem> chain;
    bool hasDefinition = false;
    bool hasUndefinition = false;
};

/// The facts of `symbol`, a record of `table`; `line` (0: none) is the top-level line at which an
/// expression body is evaluated.
SymbolFacts symbolFacts(const SYMBOL_TABLE& table, const SYMBOL& symbol, std::uint32_t line);

/// "%ld" (unsigned: "%lu") or, with `hex`, "0x%lx" of the 32 bits.
std::string valueText(std::int32_t value, bool isUnsigned, bool hex);
/// "<%u> %s" of a chain item.
std::string chainItemText(const ChainItem& item);

} // namespace znl
