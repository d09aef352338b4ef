// The tab-aware measuring operations of the line store: widths, columns and words.
#include "text/line_store.h"

#include "text/comments_and_literals.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace znl {

namespace {

std::size_t characterWidth(char c, std::size_t column, std::uint32_t tabSize) {
    return c == '\t' ? tabSize - column % tabSize : 1u;
}

/// Width of the first `limit` characters of `text` (fewer when it ends first).
std::size_t widthOf(const char* text, std::size_t limit, std::uint32_t tabSize) {
    tabSize = std::max<std::uint32_t>(tabSize, 1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < limit && text[i]; ++i)
        column += characterWidth(text[i], column, tabSize);
    return column;
}

struct ColumnHit {
    std::size_t index; ///< the character covering the column
    std::size_t sum;   ///< the last display column it covers
    std::size_t width;
};

/// The character of `line` that covers display column `column` (1-based); false when the line
/// ends first or the column is not positive.
bool characterCovering(const char* line, std::size_t length, std::uint32_t tabSize, std::ptrdiff_t column,
                       ColumnHit& hit) {
    if (column <= 0)
        return false;
    tabSize = std::max<std::uint32_t>(tabSize, 1);
    const auto wanted = static_cast<std::size_t>(column);
    std::size_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t width = characterWidth(line[i], sum, tabSize);
        sum += width;
        if (sum >= wanted) {
            hit = {i, sum, width};
            return true;
        }
    }
    return false;
}

} // namespace

std::size_t LINE_STORE::textWidth(const char* text, std::uint32_t t) { return text ? widthOf(text, SIZE_MAX, t) : 0; }

std::size_t LINE_STORE::lineWidth(std::uint32_t n, std::uint32_t t) {
    std::uint32_t length = 0;
    const char* line = lineInPlace(n, length);
    return line ? widthOf(line, length, t) : 0;
}

std::size_t LINE_STORE::maximumWidth(std::uint32_t t) {
    std::size_t widest = 0;
    for (const LINES_BUFFER* block = head; block; block = block->next) {
        if (block->unusable || !block->text)
            continue;
        for (std::uint32_t k = 0; k < block->lineCount; ++k)
            widest = std::max(widest, widthOf(block->text + block->lineTable[k], SIZE_MAX, t));
    }
    return widest;
}

std::size_t LINE_STORE::columnOfCharacter(std::uint32_t n, std::uint32_t t, std::size_t index, bool* atEnd) {
    std::uint32_t length = 0;
    const char* line = lineInPlace(n, length);
    const std::size_t clamped = std::min<std::size_t>(index, line ? length : 0);
    if (atEnd)
        *atEnd = clamped == (line ? length : 0);
    return 1 + (line ? widthOf(line, clamped, t) : 0);
}

std::size_t LINE_STORE::characterAtColumn(std::uint32_t n, std::uint32_t t, std::ptrdiff_t column,
                                          std::uint32_t* tabFlag) {
    std::uint32_t flag = kPastEnd;
    std::uint32_t length = 0;
    const char* line = lineInPlace(n, length);
    std::size_t index = line ? length : 0;
    ColumnHit hit{};
    if (line && characterCovering(line, length, t, column, hit)) {
        index = hit.index;
        const auto wanted = static_cast<std::size_t>(column);
        if (hit.width <= 1)
            flag = kPlain;
        else if (wanted + hit.width - 1 == hit.sum)
            flag = kTabFirst;
        else if (wanted == hit.sum)
            flag = kTabLast;
        else
            flag = kTabInside;
    }
    if (tabFlag)
        *tabFlag = flag;
    return index;
}

const char* LINE_STORE::wordAtColumn(std::uint32_t n, std::uint32_t t, std::ptrdiff_t column, std::size_t* startColumn) {
    char* line = fetchIntoCopyBuffer(n);
    if (!line)
        return nullptr;
    ColumnHit hit{};
    if (!characterCovering(line, std::strlen(line), t, column, hit))
        return nullptr;
    std::size_t start = hit.index;
    std::size_t end = hit.index + 1;
    std::size_t startSum = hit.sum;
    if (isIdentifierChar(line[hit.index])) {
        // Identifier characters are one column wide, so the start column moves with the start.
        for (; start > 0 && isIdentifierChar(line[start - 1]); --start)
            --startSum;
        while (isIdentifierChar(line[end]))
            ++end;
    }
    line[end] = '\0';
    if (startColumn)
        *startColumn = startSum;
    return line + start;
}

} // namespace znl
