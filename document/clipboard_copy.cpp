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

LinePiece pieceOf(std::uint32_t line, std::size_t length, const SelectionEndpoint& start,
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
} // namespace

bool copySelection(TEXT_FILE& file, const Selection& selection, WindowHandle owner) {
    SelectionEndpoint start, end;
    if (!selection.bounds(&start, &end))
        return true;
    // Every fetch reuses the line store's copy buffer, so the lines are measured first and
    // copied in a second pass. A fetch may need memory in either pass; a line missing from one
    // pass would make the copy outgrow what was measured, so any failed fetch ends the copy.
    std::size_t size = 1;
    for (std::uint32_t line = start.line; line <= end.line; ++line) {
        const char* text = file.lineText(static_cast<std::uint32_t>(line));
        if (!text) {
            showOutOfMemory(owner);
            return false;
        }
        size += std::strlen(text) + 1;
    }
    char* buffer = static_cast<char*>(allocate(size));
    if (!buffer) {
        showOutOfMemory(owner);
        return false;
    }
    std::size_t used = 0;
    for (std::uint32_t line = start.line; line <= end.line; ++line) {
        const char* text = file.lineText(static_cast<std::uint32_t>(line));
        if (!text) {
            release(buffer);
            showOutOfMemory(owner);
            return false;
        }
        const LinePiece piece = pieceOf(static_cast<std::uint32_t>(line), std::strlen(text), start, end);
        std::memcpy(buffer + used, text + piece.from, piece.to - piece.from);
        used += piece.to - piece.from;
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
