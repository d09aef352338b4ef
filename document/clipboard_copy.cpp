// Building the clipboard text of a selection in the project's allocator.
#include "document/clipboard_copy.h"

#include "document/selection.h"
#include "platform/core/clipboard.h"
#include "platform/core/memory.h"
#include "platform/core/message_boxes.h"
#include "text/text_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace znl {

namespace {
/// The part of the text `length` bytes long that line `line` contributes, and whether its line
/// end follows.
struct LinePiece {
    std::size_t from;
    std::size_t to;
    bool lineEnd;
};

LinePiece pieceOf(std::uint16_t line, std::size_t length, const SelectionEndpoint& start,
                  const SelectionEndpoint& end) {
    LinePiece piece{0, length, true};
    if (line == start.line)
        piece.from = std::min<std::size_t>(start.charIndex, length);
    if (line == end.line && end.charIndex < length) {
        piece.to = end.charIndex + 1u;
        piece.lineEnd = false;
    }
    piece.to = std::max(piece.from, piece.to);
    return piece;
}

/// A line that cannot be fetched counts as an empty one.
std::size_t lengthOf(const char* text) { return text ? std::strlen(text) : 0; }
} // namespace

bool copySelection(TEXT_FILE& file, const Selection& selection, WindowHandle owner) {
    SelectionEndpoint start, end;
    if (!selection.bounds(&start, &end))
        return true;
    // Every fetch reuses the line store's copy buffer, so the lines are measured first and
    // copied in a second pass.
    std::size_t size = 1;
    for (std::uint32_t line = start.line; line <= end.line; ++line)
        size += lengthOf(file.lineText(static_cast<std::uint16_t>(line))) + 1;
    char* buffer = static_cast<char*>(allocate(size));
    if (!buffer) {
        showOutOfMemory(owner);
        return false;
    }
    std::size_t used = 0;
    for (std::uint32_t line = start.line; line <= end.line; ++line) {
        const char* text = file.lineText(static_cast<std::uint16_t>(line));
        const LinePiece piece = pieceOf(static_cast<std::uint16_t>(line), lengthOf(text), start, end);
        if (piece.to > piece.from) {
            std::memcpy(buffer + used, text + piece.from, piece.to - piece.from);
            used += piece.to - piece.from;
        }
        if (piece.lineEnd)
            buffer[used++] = '\n';
    }
    const bool copied = setClipboardText(std::string_view(buffer, used));
    release(buffer);
    if (!copied)
        showError(kClipboardFailedText, owner);
    return copied;
}

} // namespace znl
