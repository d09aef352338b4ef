// The layout of a line for display: one cell per display column, with tabs expanded, control
// characters marked, plain runs merged and comment starts and ends marked.
#pragma once

#include "text/line_store.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace znl {

/// One display column of a line.
struct LAYOUT_CELL {
    enum Kind : std::uint16_t {
        kRun = 0,             ///< the first column of a run of printable characters drawn together
        kRunContinuation = 1, ///< a further column of the run started to its left
        kCharacter = 2,       ///< one printable character (32 to 126)
        kControl = 3,         ///< one character that is not printable (below 32, 127 and above)
        kOneColumnTab = 4,
        kTabStart = 5,
        kTabMiddle = 6,
        kTabEnd = 7,
        kEnd = 8, ///< the column after the last character
    };
    enum CommentMark : std::uint16_t {
        kNoMark = 0,
        kCommentStart = 1, ///< a comment starts at this cell's character
        kCommentEnd = 2,   ///< this cell's character is the first one after a comment
    };

    std::uint16_t kind;
    std::uint16_t commentMark;
    /// kRun: the run's characters inside the row's copy of the line. Not NUL-terminated: the run
    /// has `runLength` characters.
    const char* runText;
    /// kCharacter and kControl: the character shown.
    char character;
    std::size_t runLength;
    /// 0-based index in the line of the character shown here; the line length for the end cell.
    std::size_t charIndex;
};

/// The cells of one line, in one block with the row's own copy of the line text, so that a row
/// stays valid however often the line store's copy buffer is reused.
struct LayoutRow {
    /// The display width of the line; `cells[width]` is the end cell.
    std::size_t width;
    LAYOUT_CELL* cells;
    /// The line as it was when the row was built, NUL-terminated.
    const char* text;
};

/// Lays out line `line` of `store` at tab size `tabSize` (at least 1). `mergeRuns` merges runs of
/// printable characters (for fixed-pitch fonts); `markComments` marks comment starts and ends,
/// building the store's comment spans first when it has none. Null when the line does not exist
/// or memory is exhausted.
Owned<LayoutRow> buildLayoutRow(LINE_STORE& store, std::uint32_t line, std::uint32_t tabSize, bool mergeRuns,
                                bool markComments);

/// Display rows of the lines in use, 100 slots direct-mapped by line number.
constexpr std::uint32_t kLayoutCacheSlots = 100;

/// The row of `line` through the cache in `cache` (created when empty), built from `store` when
/// the slot holds another line or the same line with other switches. Null when `store` is null,
/// the line does not exist or memory is exhausted.
///
/// The cache owns the row. It stays valid until the next look-up in the same cache for a line
/// that maps to the same slot (line mod 100) with another key, or until the cache is dropped,
/// which every change of the text does; callers use a row before asking for the next one.
const LayoutRow* cachedLayoutRow(Owned<StoreCache>& cache, LINE_STORE* store, std::uint32_t line,
                                 std::uint32_t tabSize, bool mergeRuns, bool markComments);

} // namespace znl
