// One printed line: its rows, wrapped at the right edge of the logical page, with the line
// number and nesting outlines beside the first row.
#pragma once

#include <cstdint>

namespace znl {

class DeviceContext;
class PrintView;
class VIEWED_DOCUMENT;
struct LayoutRow;

class LinePrinter {
public:
    /// Rows are `pageWidth` logical units wide; `colorDevice` allows backgrounds and hatches.
    LinePrinter(PrintView& view, DeviceContext& dc, VIEWED_DOCUMENT& document, int pageWidth, bool colorDevice);

    /// Takes the display cells of the next line (null when it has none).
    void beginLine(const LayoutRow* row);
    /// The line still has cells for another row.
    bool continuation() const { return continuation_; }
    /// Prints one row of display line `line` (numbered `number`) at (x, y), y its top edge.
    void printRow(int x, int y, std::uint32_t line, std::uint32_t number, bool hidden);

private:
    /// Prints the collected part of the pending run and keeps the rest pending.
    void flushRun(bool hidden, int y);

    PrintView& view_;
    DeviceContext& dc_;
    VIEWED_DOCUMENT& document_;
    int pageWidth_;
    bool colorDevice_;
    int charWidth_;
    int lineHeight_;

    const LayoutRow* row_ = nullptr;
    std::uint32_t position_ = 0; ///< the next cell to print
    bool continuation_ = false;
    bool inComment_ = false;
    struct PendingRun {
        int x = 0;
        const char* text = nullptr;
        int remaining = 0; ///< characters of the run not printed yet
        int collected = 0; ///< of those, the ones placed on this row
        bool comment = false;
    } run_;
};

} // namespace znl
