// Building display rows of lines, and the per-document cache of the rows in use.
#include "text/layout.h"

#include "text/comment_spans.h"
#include "text/comments_and_literals.h"
#include "text/direct_mapped_cache.h"
#include "text/text_file.h"

#include <cstring>

namespace znl {

namespace {

/// A character with a glyph: ASCII 32-126, and the Windows-1252 letters and signs of 0x80-0xFF (the
/// text is shown in that character set), except the five codes it leaves undefined.
bool printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80)
        return u >= 32 && u != 127;
    return u != 0x81 && u != 0x8D && u != 0x8F && u != 0x90 && u != 0x9D;
}

/// The comment boundaries that the walk over a line meets in turn: the start of the current
/// comment and the character after its end.
class CommentBoundaries {
public:
    /// With `enabled` clear there are none.
    CommentBoundaries(const char* text, bool enabled, bool beginsInComment) {
        if (enabled)
            findFrom(text, beginsInComment);
    }

    bool isBoundary(const char* at) const { return at == start_ || at == end_; }

    /// The mark for the character at `at`; after a comment's end the next comment becomes current.
    std::uint32_t markAt(const char* at) {
        if (at == start_)
            return LAYOUT_CELL::kCommentStart;
        if (at != end_)
            return LAYOUT_CELL::kNoMark;
        findFrom(at, false);
        // In "/*a*//*b*/" the first end is the second start: marking it an end would leave the
        // second comment uncoloured.
        return at == start_ ? LAYOUT_CELL::kCommentStart : LAYOUT_CELL::kCommentEnd;
    }

private:
    void findFrom(const char* text, bool insideComment) {
        CommentBounds comment{};
        if (findComment(text, insideComment, &comment)) {
            start_ = comment.start;
            end_ = comment.end;
        } else {
            start_ = end_ = nullptr;
        }
    }

    const char* start_ = nullptr;
    const char* end_ = nullptr; ///< null when the comment does not close on this line
};

/// Fills the cells of `row` from its text.
void layOut(LayoutRow& row, std::size_t length, std::uint32_t tabSize, bool mergeRuns, CommentBoundaries& comments) {
    const char* text = row.text;
    LAYOUT_CELL* cells = row.cells;
    const std::size_t width = row.width;
    std::size_t k = 0; // display column, from 0
    for (std::size_t i = 0; i < length && k < width; ++i) {
        const char* at = text + i;
        const char c = *at;
        const std::size_t index = i;
        const auto mark = static_cast<std::uint16_t>(comments.markAt(at));
        if (c == '\t') {
            const std::size_t w = tabSize - k % tabSize;
            if (w == 1) {
                cells[k++] = {LAYOUT_CELL::kOneColumnTab, mark, nullptr, c, 0, index};
                continue;
            }
            const std::size_t tabEnd = k + w - 1;
            cells[k] = {LAYOUT_CELL::kTabStart, mark, nullptr, c, 0, index};
            for (std::size_t m = k + 1; m < tabEnd && m < width; ++m)
                cells[m] = {LAYOUT_CELL::kTabMiddle, LAYOUT_CELL::kNoMark, nullptr, c, 0, index};
            if (tabEnd < width)
                cells[tabEnd] = {LAYOUT_CELL::kTabEnd, LAYOUT_CELL::kNoMark, nullptr, c, 0, index};
            k += w;
            continue;
        }
        if (mergeRuns && printable(c)) {
            std::size_t n = 1;
            while (i + n < length && k + n < width && printable(at[n]) && !comments.isBoundary(at + n))
                ++n;
            if (n > 1) {
                cells[k] = {LAYOUT_CELL::kRun, mark, at, c, n, index};
                for (std::size_t j = 1; j < n; ++j)
                    cells[k + j] = {LAYOUT_CELL::kRunContinuation, LAYOUT_CELL::kNoMark, nullptr, at[j], 0, i + j};
                i += n - 1;
                k += n;
                continue;
            }
        }
        cells[k++] = {printable(c) ? LAYOUT_CELL::kCharacter : LAYOUT_CELL::kControl, mark, nullptr, c, 0, index};
    }
    cells[width] = {LAYOUT_CELL::kEnd, LAYOUT_CELL::kNoMark, nullptr, '\0', 0, length};
}

/// What a slot of the row cache is looked up by.
struct LayoutKey {
    std::uint32_t line;
    std::uint32_t tabSize;
    bool mergeRuns;
    bool markComments;
};

/// A slot of the row cache holds the row's pointer.
struct RowOperations {
    std::uint32_t hash(const LayoutKey& key) const { return key.line; }
    bool equal(const LayoutKey& a, const LayoutKey& b) const {
        return a.line == b.line && a.tabSize == b.tabSize && a.mergeRuns == b.mergeRuns &&
               a.markComments == b.markComments;
    }
    bool build(void* element, const LayoutKey& key, LINE_STORE& store) const {
        // The slot holds the row as a plain pointer; `free` gives it back.
        LayoutRow* row = buildLayoutRow(store, key.line, key.tabSize, key.mergeRuns, key.markComments).release();
        *static_cast<LayoutRow**>(element) = row;
        return row != nullptr;
    }
    void free(void* element) const { ReleaseOwned()(*static_cast<LayoutRow**>(element)); }
};

class LayoutRowCache : public StoreCache {
public:
    DirectMappedCache<LayoutKey, RowOperations> rows{kLayoutCacheSlots, sizeof(LayoutRow*)};
};

} // namespace

Owned<LayoutRow> buildLayoutRow(LINE_STORE& store, std::uint32_t line, std::uint32_t tabSize, bool mergeRuns,
                                bool markComments) {
    if (tabSize == 0)
        tabSize = 1;
    // The spans fetch every line, so they come before the line of this row is fetched.
    const CommentSpans* spans = markComments ? commentSpansOf(store) : nullptr;
    if (markComments && !spans)
        return nullptr;
    const char* fetched = store.fetch(line);
    if (!fetched)
        return nullptr;
    const std::size_t length = std::strlen(fetched);
    const std::size_t width = LINE_STORE::textWidth(fetched, tabSize);
    const std::size_t cellBytes = (width + 1) * sizeof(LAYOUT_CELL);
    // The cells and the text live right after the record: a row is one block.
    Owned<LayoutRow> row = makeOwnedWithRoom<LayoutRow>(cellBytes + length + 1);
    if (!row)
        return nullptr;
    auto* block = reinterpret_cast<unsigned char*>(row.get());
    row->width = width;
    row->cells = reinterpret_cast<LAYOUT_CELL*>(block + sizeof(LayoutRow));
    char* text = reinterpret_cast<char*>(block + sizeof(LayoutRow) + cellBytes);
    std::memcpy(text, fetched, length + 1);
    row->text = text;
    CommentBoundaries comments(text, markComments, spans && spans->beginsInComment(line));
    layOut(*row, length, tabSize, mergeRuns, comments);
    return row;
}

const LayoutRow* cachedLayoutRow(Owned<StoreCache>& cache, LINE_STORE* store, std::uint32_t line,
                                 std::uint32_t tabSize, bool mergeRuns, bool markComments) {
    if (!store)
        return nullptr;
    if (!cache) {
        cache = makeOwned<LayoutRowCache>();
        if (!cache)
            return nullptr;
    }
    auto& rows = static_cast<LayoutRowCache&>(*cache).rows;
    void* slot = rows.lookup(LayoutKey{line, tabSize, mergeRuns, markComments}, *store);
    return slot ? *static_cast<LayoutRow* const*>(slot) : nullptr;
}

const LayoutRow* TEXT_FILE::displayLayout(std::uint32_t line, bool mergeRuns, bool markComments) {
    return cachedLayoutRow(cellCache, lines_.get(), line, tabSize_, mergeRuns, markComments);
}

} // namespace znl
