// Lines of any bytes laid out for display at any tab size, with and without merged runs and
// comment marks: one cell per column and the end cell after them, each cell naming a character of
// its line in order, runs that cover their continuation cells.
#include "tests/fuzz/support/fuzz_input.h"
#include "text/layout.h"
#include "text/line_store.h"

#include <cstring>
#include <string>

using namespace znl;
using znl::fuzz::require;

namespace {

void checkRow(const LayoutRow& row) {
    const std::size_t length = std::strlen(row.text);
    require(row.cells[row.width].kind == LAYOUT_CELL::kEnd && row.cells[row.width].charIndex == length,
            "the end cell follows the last column");
    std::uint32_t previous = 0;
    for (std::uint32_t k = 0; k < row.width; ++k) {
        const LAYOUT_CELL& cell = row.cells[k];
        require(cell.kind < LAYOUT_CELL::kEnd, "only the last cell ends the row");
        require(cell.charIndex < length && cell.charIndex >= previous, "cells name the line's characters in order");
        previous = cell.charIndex;
        if (cell.kind == LAYOUT_CELL::kRun) {
            require(cell.runText == row.text + cell.charIndex && cell.runLength >= 2 &&
                        k + cell.runLength <= row.width,
                    "a run lies in the row's text and columns");
            for (std::uint32_t j = 1; j < cell.runLength; ++j)
                require(row.cells[k + j].kind == LAYOUT_CELL::kRunContinuation, "a run covers its continuation");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t tabSize = input.byte();
    const std::string text(input.rest());
    const Owned<LINE_STORE> store = LINE_STORE::create(static_cast<std::uint32_t>(text.size()) + 1);
    if (!store)
        return 0;
    std::size_t at = 0;
    while (at <= text.size() && store->count() < 2000) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (!store->append(text.substr(at, end - at).c_str()))
            break;
        at = end + 1;
    }
    for (std::uint32_t line = 1; line <= store->count(); ++line)
        for (int switches = 0; switches < 4; ++switches) {
            const Owned<LayoutRow> row =
                buildLayoutRow(*store, static_cast<std::uint32_t>(line), tabSize, switches & 1, switches & 2);
            if (row)
                checkRow(*row);
        }
    return 0;
}
