// Placing the selection's ends on characters, ordering them and reading what they select.
#include "document/selection.h"

#include "text/text_file.h"

#include <algorithm>
#include <cstring>

namespace znl {

void Selection::selectTo(TEXT_FILE& file, std::uint32_t line, int column) {
    const std::uint32_t index = file.characterAtColumn(line, column, nullptr);
    const std::uint32_t start = file.columnOfCharacter(line, index, nullptr);
    const std::uint32_t next = file.columnOfCharacter(line, static_cast<std::uint32_t>(index + 1u), nullptr);
    SelectionEndpoint position{line, static_cast<int>(start), index, 0};
    if (next > start)
        position.width = static_cast<std::uint32_t>(next - start);
    else
        position.column = 1 - static_cast<int>(start); // after the end of the line
    if (empty())
        anchor = position;
    caret = position;
}

bool Selection::bounds(SelectionEndpoint* start, SelectionEndpoint* end) const {
    if (empty())
        return false;
    // On one line a position after the line end (column 0 or less) comes after every character.
    const bool caretFirst =
        caret.line < anchor.line ||
        (caret.line == anchor.line && caret.column > 0 && (caret.column < anchor.column || anchor.column <= 0));
    *start = caretFirst ? caret : anchor;
    *end = caretFirst ? anchor : caret;
    return true;
}

std::optional<SelectedColumns> Selection::selectedColumns(std::uint32_t line) const {
    SelectionEndpoint start, end;
    if (!bounds(&start, &end) || line < start.line || line > end.line)
        return std::nullopt;
    SelectedColumns columns{1, 0};
    if (line == start.line)
        columns.first = start.column;
    if (line == end.line)
        columns.last = end.column > 0 ? end.column + end.width - 1 : end.column;
    return columns;
}

bool Selection::selectedLines(bool wholeLines, std::uint32_t* first, std::uint32_t* last) const {
    SelectionEndpoint start, end;
    if (!bounds(&start, &end))
        return false;
    // Index 0 is the beginning of a line; its column says "after the end" on an empty line.
    if (wholeLines && (start.charIndex != 0 || !end.afterLineEnd()))
        return false;
    *first = start.line;
    *last = end.line;
    return true;
}

std::optional<std::string> Selection::selectedText(TEXT_FILE& file) const {
    SelectionEndpoint start, end;
    if (!bounds(&start, &end) || start.line != end.line)
        return std::nullopt;
    const char* text = file.lineText(start.line);
    if (!text)
        return std::nullopt;
    const std::size_t length = std::strlen(text);
    const std::size_t from = std::min<std::size_t>(start.charIndex, length);
    const std::size_t to = end.charIndex < length ? end.charIndex + 1u : length;
    return std::string(text + from, from < to ? to - from : 0);
}

} // namespace znl
