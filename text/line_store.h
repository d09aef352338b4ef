// The line store of one open file: blocks of packed lines, each with a table of their offsets.
#pragma once

#include "platform/core/memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace znl {

/// How a line ended in its file. A last line without a line end is its file's business
/// (`TEXT_FILE`): here it keeps the kind a line end after it would have.
enum class LineEnd : std::uint8_t { Lf = 0, CrLf = 1, Cr = 2 };

/// A cache that a higher layer keeps per store (the comment spans of the line layout). Every
/// successful insert, delete or replace drops it; it is rebuilt on demand.
struct StoreCache {
    virtual ~StoreCache() = default;
};

/// One block: a run of consecutive lines packed as NUL-terminated strings in one text area, with a
/// table of offsets into it and the line end of each line. A block holds about `kBlockTextLimit` bytes; a longer line has a block
/// of its own, as large as the line.
struct LINES_BUFFER {
    bool locked = false;   ///< while a `BlockLock` holds the block
    bool unusable = false; ///< once the block lost its storage; it then refuses all access
    std::uint32_t lineCount = 0;
    std::uint32_t lineCapacity = 0; ///< entries in the line table
    std::uint32_t textSize = 0;     ///< allocated bytes of the text area
    char* text = nullptr;
    std::uint32_t* lineTable = nullptr; ///< offset of each line in `text`, rising, without gaps
    /// The `LineEnd` of each table entry, two bits each, four to a byte from the low bits up: a
    /// quarter byte a line keeps a file of mixed line ends as it was.
    std::uint8_t* lineEnds = nullptr;
    /// Number in the whole store of the block's first line.
    std::uint32_t firstLine = 1;
    LINES_BUFFER* next = nullptr;
    std::uint32_t sizeHint = 0; ///< text bytes the creator expected still to come
};

/// The lines of one document, numbered from 1, as many and as long as memory allows; none contains
/// a NUL.
///
/// The blocks form a list whose order carries no meaning: each knows its `firstLine`, and fetching
/// moves the block it used to the front. Their ranges never overlap and cover 1..count.
class LINE_STORE {
public:
    /// The text area a block fills before lines go to the next one: small enough that an edit
    /// moves little, large enough that a file takes few blocks.
    static constexpr std::uint32_t kBlockTextLimit = 65280;
    /// Most lines one store holds: a line number and the number after the last line fit 32 bits.
    static constexpr std::uint32_t kMaxLines = UINT32_MAX - 1;

    /// A store of one empty block sized from `sizeHint`; null when memory is exhausted.
    static Owned<LINE_STORE> create(std::uint32_t sizeHint);

    /// Adds a line after the last line while loading: the block at `head` must hold the last line,
    /// which holds from `create` on as long as only `append` is called. The text ends at a NUL.
    [[nodiscard]] bool append(std::string_view text, LineEnd end = LineEnd::Lf);
    /// The new line gets number n; n = count + 1 appends. A null text is the empty line.
    ///
    /// Insert, delete and replace fail (false) for a line number out of range or in an unusable
    /// block; insert also when the store holds kMaxLines lines; insert and replace also when memory
    /// runs out (a block that failed to grow loses its lines and becomes unusable).
    /// Success drops `commentSpans`. A replaced line keeps its line end.
    [[nodiscard]] bool insertLine(std::uint32_t n, const char* text, LineEnd end = LineEnd::Lf);
    [[nodiscard]] bool deleteLine(std::uint32_t n);
    [[nodiscard]] bool replaceLine(std::uint32_t n, const char* text);
    /// The line end line n had in its file or was given; LF for a missing line.
    LineEnd lineEnd(std::uint32_t n);
    /// False when n is out of range or its block unusable.
    [[nodiscard]] bool setLineEnd(std::uint32_t n, LineEnd end);
    /// Line n copied into the process-wide copy buffer, valid until the next fetch from any store;
    /// null when n is out of range, its block is unusable or memory is exhausted.
    const char* fetch(std::uint32_t n);
    /// Line n where the store keeps it, NUL-terminated, without a copy: for a reader that is done
    /// with it before the store next changes. Null when n is out of range or its block unusable.
    const char* lineAt(std::uint32_t n) {
        std::uint32_t length = 0;
        return lineInPlace(n, length);
    }

    std::uint32_t count() const;
    /// Sum of the blocks' allocated text sizes (the size hint when the store is rebuilt).
    std::uint32_t totalSize() const;
    /// Shrinks blocks with much slack; false when a block failed (it is then unusable).
    [[nodiscard]] bool compact();
    bool anyBlockUnusable() const;

    // Measuring, for a tab size t of at least 1; widths and columns in display columns.
    static std::size_t textWidth(const char* text, std::uint32_t t);
    std::size_t lineWidth(std::uint32_t n, std::uint32_t t);
    std::size_t maximumWidth(std::uint32_t t);
    /// 1 + the width of the first `index` characters (clamped to the line), and whether `index`
    /// is at the end of the line.
    std::size_t columnOfCharacter(std::uint32_t n, std::uint32_t t, std::size_t index, bool* atEnd);
    /// Tab flags of `characterAtColumn`.
    enum : std::uint16_t { kPlain = 0, kPastEnd = 1, kTabFirst = 2, kTabInside = 4, kTabLast = 8 };
    /// The 0-based index of the character covering display column `column`, with its tab flag.
    /// A column below 1 is covered by no character.
    std::size_t characterAtColumn(std::uint32_t n, std::uint32_t t, std::ptrdiff_t column, std::uint32_t* tabFlag);
    /// The identifier (or single character) covering `column`, cut out of the copy buffer, and the
    /// display column of its first character; null when the line ends first.
    const char* wordAtColumn(std::uint32_t n, std::uint32_t t, std::ptrdiff_t column, std::size_t* startColumn);

    LINES_BUFFER* head = nullptr;
    Owned<StoreCache> commentSpans;

private:
    friend struct ReleaseOwned;
    template <class T, class... Args> friend Owned<T> makeOwnedWithRoom(std::size_t, Args&&...);

    LINE_STORE() = default;
    ~LINE_STORE();
    LINE_STORE(const LINE_STORE&) = delete;
    LINE_STORE& operator=(const LINE_STORE&) = delete;

    /// The block holding line n, moved to the front of the list; null when no block holds n (the
    /// last block visited then moves to the front).
    LINES_BUFFER* blockToFront(std::uint32_t n);
    /// Line n inside its block, with its length; valid until the store changes. Null when the line
    /// is missing or its block unusable.
    const char* lineInPlace(std::uint32_t n, std::uint32_t& length);
    /// `fetch`, writable: the word operations cut the copy.
    char* fetchIntoCopyBuffer(std::uint32_t n);
};

/// Process-wide state of the line buffer, exposed for tests and benchmarks.
namespace line_buffer_state {
std::uint32_t averageLineSize();
std::uint32_t liveBlocks();
} // namespace line_buffer_state

} // namespace znl
