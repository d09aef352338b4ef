// Turning a recorded position into a file, its include context and a line.
#include "viewer/browser/symbol_places.h"

#include "preprocess/file_list.h"

#include <algorithm>

namespace znl {

namespace {

/// The path of the file at `depth` of `position`'s include path in a table's document family.
const char* pathAt(const SYMBOL_TABLE& table, const POSITION& position, std::uint32_t depth,
                   const IncludeContext& context) {
    if (position.fileChain && depth < position.fileChain->count)
        return FileList::path((*position.fileChain)[depth]);
    if (context)
        return context.path();
    // An undefinition records no files; at depth 0 its file is the run's top-level file, which
    // the include marker a copied table was made from names first.
    const SYMBOL* marker = table.includeMarker();
    if (depth == 0 && marker && marker->definedAt.fileChain && marker->definedAt.fileChain->count != 0)
        return FileList::path((*marker->definedAt.fileChain)[0]);
    return nullptr;
}

} // namespace

bool holdsSymbol(const SYMBOL_TABLE& table, const SYMBOL& symbol) {
    if (!symbol.name)
        return false;
    for (std::uint32_t n = 0;; ++n) {
        const SYMBOL* record = table.nthDefinition(symbol.name, n);
        if (!record)
            return false;
        if (record == &symbol)
            return true;
    }
}

bool hasPlace(const POSITION& position) { return position.isSet() && position.line != 0; }

std::optional<SymbolPlace> placeOf(const SYMBOL_TABLE& table, const SymbolPlaceRequest& request) {
    if (!request.symbol || !holdsSymbol(table, *request.symbol.get()))
        return std::nullopt;
    const POSITION& position =
        request.kind == PositionKind::Definition ? request.symbol->definedAt : request.symbol->undefinedAt;
    if (!hasPlace(position))
        return std::nullopt;
    const std::uint32_t depth = std::min(request.depth, position.lineChain->count);
    SymbolPlace place;
    place.line = RealLine{position.sequenceAt(depth)};
    const CHAIN& document = table.context();
    if (depth == document.count && compareSequence(position, document.values(), document.count) == 0)
        return place; // the table's own document
    if (depth != 0)
        place.context = table.includeContextOf(position, depth);
    const char* path = pathAt(table, position, depth, place.context);
    if (!path || !*path)
        return std::nullopt;
    place.path = path;
    return place;
}

} // namespace znl
