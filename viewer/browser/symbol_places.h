// Where the browser's Go To commands lead: a symbol's definition or undefinition, or a file on the
// include path of its definition, as a file to open, the include context to read it in and a line.
#pragma once

#include "preprocess/line_numbers.h"
#include "preprocess/position.h"
#include "preprocess/symbol_table.h"
#include "preprocess/symbol.h"

#include <cstdint>
#include <optional>
#include <string>

namespace znl {

/// A place the user picked in the browser or the symbol box. It holds the symbol, not a pointer
/// into a table, so that it can wait for the browser to close and be checked against the table
/// the document holds by then.
struct SymbolPlaceRequest {
    ConstSymbolRef symbol;
    PositionKind kind = PositionKind::Definition;
    /// The include depth of the file on the position's path: 0 the top-level file; the path's
    /// length (or more) the position's own file.
    std::uint32_t depth = 0xFFFF;
};

/// A file and line to show.
struct SymbolPlace {
    /// The file to open; empty when the line is in the table's own document.
    std::string path;
    /// The context to preprocess `path` in (empty: none); valid while the table lives.
    IncludeContext context;
    /// A physical line of that file.
    RealLine line;
};

/// Whether `symbol` is one of `table`'s records (a record of a replaced table is not).
bool holdsSymbol(const SYMBOL_TABLE& table, const SYMBOL& symbol);
/// Whether the position has a place in a file: set, and not before every file (line 0 stands for
/// predefined and command-line macros and the preinclude file).
bool hasPlace(const POSITION& position);
/// Where `request` leads in `table`'s documents, or none when the table does not hold the symbol,
/// the position has no place or its file is unknown.
std::optional<SymbolPlace> placeOf(const SYMBOL_TABLE& table, const SymbolPlaceRequest& request);

} // namespace znl
