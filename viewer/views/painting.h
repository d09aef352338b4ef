// The painting primitives every view and the printed page share: the colour of a piece of text
// from the state of its line and character, and the text run, tab mark, line background, line
// number and nesting outlines drawn in it.
//
// Each takes the view, a device context prepared by the view's `prepareDC` with the style font
// selected, and logical coordinates; y is the top edge of the line's row. The caller sets the
// transparent background mode.
#pragma once

#include <cstdint>
#include <string_view>

namespace znl {

class DeviceContext;
class DeviceView;
struct Block;
struct NestingCell;

/// The state of a line and of the characters drawn.
struct TextState {
    bool printable = true; ///< not below 32 and not 127
    bool comment = false;  ///< inside a comment, while comments are highlighted
    bool hidden = false;   ///< the line is excluded
    bool blocked = false;  ///< the line is in the selected block of the active view
};

/// The kinds of tab cells, as the line layout gives them.
enum class TabMark : std::uint16_t { OneCell = 4, First = 5, Middle = 6, Last = 7 };

/// Draws `text` (bytes in the display character set) at (x, y) in the colour of `state`, then
/// puts the previous text colour back.
void drawTextRun(const DeviceView& view, DeviceContext& dc, std::string_view text, const TextState& state,
                 int x, int y);

/// Draws the part of a tab's open box that falls in the cell at (x, y). `kind` is a layout cell
/// kind; kinds other than the four tab kinds draw nothing.
void drawTabMark(const DeviceView& view, DeviceContext& dc, std::uint32_t kind, bool hidden, int x, int y);

/// Fills (left, top)–(right, bottom) with the background of the line's state: the hatch for a
/// hidden line when the view hatches them, nothing in black and white, the opaque colour
/// otherwise.
void drawLineBackground(const DeviceView& view, DeviceContext& dc, bool hidden, bool blocked, int left,
                        int top, int right, int bottom);

/// Draws `number` right-aligned at x in the line-number colour of the line's state.
void drawLineNumber(const DeviceView& view, DeviceContext& dc, std::uint32_t number, bool hidden,
                    bool blocked, int x, int y);

/// Draws the nesting outlines of one row from the line's nesting cells (`count` of them, outermost
/// first, as the document gives them; a cell of kind 0 ends them): one vertical outline per block
/// every `nestingStep` from xStart, and the horizontal tick from the outermost opening or closing
/// outline to xRight. `selected` is the selected block, drawn in the blocked pen when `active`.
/// xRight ≤ 0 marks the continuation row of a wrapped line: outlines pass straight through, no
/// ticks.
void drawNestingOutlines(const DeviceView& view, DeviceContext& dc, const NestingCell* cells,
                         std::uint32_t count, const Block* selected, bool active, int xStart, int yTop,
                         int xRight);

} // namespace znl
