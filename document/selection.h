// The selection of a view: where it began and where it ends now, and the queries of the views,
// the search and the clipboard copy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace znl {

class TEXT_FILE;

/// One end of a selection, in line numbers and display columns as the text file counts them.
struct SelectionEndpoint {
    std::uint32_t line = 0; ///< 0: none
    /// The display column (from 1) where the character starts. A position after the end of the
    /// line is 0 or less: 1 minus the column after the line's last character.
    int column = 0;
    std::uint32_t charIndex = 0; ///< 0-based character index
    std::uint32_t width = 0;     ///< columns of the character; 0 after the end of the line

    bool afterLineEnd() const { return column <= 0; }
    bool operator==(const SelectionEndpoint&) const = default;
};

/// The selected columns of one line. A `first` of 0 or less starts after the end of the line (only
/// the line end is selected); a `last` of 0 or less runs through the end of the line and its line
/// end.
struct SelectedColumns {
    int first;
    int last;
};

/// The anchor stays where the selection began; the caret follows the mouse or the keys. Either
/// may come first in the text.
class Selection {
public:
    /// Moves the caret to the character covering display column `column` of `line` (after the
    /// end of the line for a column past it, or of 0 or less); without a selection the anchor
    /// starts there too.
    void selectTo(TEXT_FILE& file, std::uint32_t line, int column);
    void clear() { anchor = caret = SelectionEndpoint{}; }
    bool empty() const { return anchor.line == 0 || caret.line == 0; }

    /// The endpoint that comes first in the text and the other one; false without a selection.
    bool bounds(SelectionEndpoint* start, SelectionEndpoint* end) const;
    /// The selected columns of `line`; none when the line lies outside the selection. Lines
    /// inside it are selected from column 1 through their line end.
    std::optional<SelectedColumns> selectedColumns(std::uint32_t line) const;
    /// The first and last line of the selection; with `wholeLines`, only when it starts at the
    /// beginning of a line and ends after the end of a line.
    bool selectedLines(bool wholeLines, std::uint32_t* first, std::uint32_t* last) const;
    /// The selected text when the selection lies on one line; none otherwise, or when the line
    /// cannot be fetched.
    std::optional<std::string> selectedText(TEXT_FILE& file) const;

    SelectionEndpoint anchor;
    SelectionEndpoint caret;
};

} // namespace znl
