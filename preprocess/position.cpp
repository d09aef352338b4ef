// Ordering positions and mapping them to lines of the document.
#include "preprocess/position.h"

#include <algorithm>
#include <utility>

namespace znl {

void POSITION::set(ChainRef lines, std::uint32_t atLine, ChainRef files) {
    lineChain = std::move(lines);
    line = atLine;
    fileChain = std::move(files);
}

void POSITION::clear() {
    lineChain = nullptr;
    fileChain = nullptr;
    line = 0;
}

int compareSequence(const POSITION& position, const std::uint32_t* values, std::uint32_t n) {
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t element = position.sequenceAt(k);
        if (element != values[k])
            return element < values[k] ? -1 : 1;
    }
    return 0;
}

std::uint32_t topLevelLine(const POSITION& position, PositionKind kind, const CHAIN& context) {
    const std::uint32_t depth = context.count;
    const std::uint32_t length = position.sequenceLength();
    const int order = compareSequence(position, context.values(), std::min(length, depth));
    // A proper prefix of the context is an ancestor's `#include` line: it was met before the
    // document's file started.
    const bool before = order < 0 || (order == 0 && length < depth);
    if (kind == PositionKind::Definition) {
        if (position.line == 0 || before)
            return 0;
    } else {
        if (before)
            return 0;
        if (order > 0)
            return kLineOutsideDocument;
    }
    return position.lineChain->count > depth ? (*position.lineChain)[depth] : position.line;
}

} // namespace znl
