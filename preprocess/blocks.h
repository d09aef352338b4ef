// The brace-delimited blocks of a processed document, the nesting cells the nesting bar draws for
// a line, and the block a view selects.
#pragma once

#include "platform/core/item_array.h"
#include "platform/core/memory.h"
#include "preprocess/line_numbers.h"

#include <cstdint>

namespace znl {

class SOURCE_FILE;

/// One `{` … `}` block.
struct Block {
    std::uint32_t depth;     ///< 0 for an outermost block
    std::uint32_t firstLine; ///< the line of its `{`
    std::uint32_t lineCount; ///< lines from the `{` line to the `}` line inclusive
};

/// An outermost block with every block nested in it.
struct BlockGroup {
    std::uint32_t firstLine; ///< those of the outermost block
    std::uint32_t lineCount;
    std::uint32_t firstBlock; ///< index of the group's first block in the list
    std::uint32_t blockCount; ///< the group's blocks, the outermost one included
};

/// `NestingCell::kind` values.
enum NestingKind : std::uint16_t {
    NEST_NONE = 0,      ///< no block at this depth covers the line
    NEST_START = 1,     ///< a block starts on the line (also one that starts and ends on it)
    NEST_INSIDE = 2,    ///< the line lies inside a block, neither its first nor its last line
    NEST_END = 3,       ///< a block ends on the line
    NEST_END_START = 4, ///< a block ends and another of the same depth starts on the line
};

/// What the nesting bar draws at one depth of one line.
struct NestingCell {
    std::uint32_t kind;
    const Block* block;       ///< the block at this depth covering the line (the starting one for kind 4)
    const Block* endingBlock; ///< kind 4 only: the block that ends on the line
};

/// The blocks of a document in the order they were closed, grouped by outermost block. Because
/// blocks are appended when they close, a group's blocks are contiguous and end with its
/// outermost block, and groups are in line order.
class BLOCK_LIST {
public:
    /// An empty list, or null when memory is exhausted.
    static Owned<BLOCK_LIST> create();

    /// Appends a closed block; false when memory is exhausted (the list is then as before).
    bool addBlock(std::uint32_t firstLine, std::uint32_t lineCount, std::uint32_t depth);
    /// Fills `cells` (`maxDepth()` of them, indexed by depth) for `line`. Depends on the list
    /// alone, so a cache can keep the result until the list changes.
    void nestingCells(RealLine line, NestingCell* cells) const;
    /// Follows a line edit at `line`: `delta` +1 inserted a line there, -1 deleted it.
    void adjust(RealLine line, int delta);
    /// Gives back the spare room of both arrays.
    void shrink();

    /// The largest depth + 1 of any block: the cells a line has.
    std::uint32_t maxDepth() const { return maxDepth_; }
    std::uint32_t blockCount() const { return blocks_.count(); }
    const Block& block(std::uint32_t index) const { return blocks_[index]; }
    std::uint32_t groupCount() const { return groups_.count(); }
    const BlockGroup& group(std::uint32_t index) const { return groups_[index]; }

private:
    BLOCK_LIST() = default;
    ~BLOCK_LIST() = default;
    friend struct ReleaseOwned;
    template <class T, class... Args> friend Owned<T> makeOwnedWithRoom(std::size_t, Args&&...);

    TypedItemArray<Block> blocks_{100, 100};
    TypedItemArray<BlockGroup> groups_{50, 50};
    std::uint32_t maxDepth_ = 0;
    std::uint32_t groupStart_ = 0; ///< index of the first block of the next group
};

/// The block one view selects; its lines are drawn in the blocked colours.
class SelectedBlock {
public:
    /// Selects the block at `depth` around `line` (a line as `file` counts it), or the innermost
    /// block around the line when it has fewer levels; none when no block covers it. With
    /// `toggle`, choosing the block already selected clears the selection.
    void select(const BLOCK_LIST& list, const SOURCE_FILE& file, std::uint32_t line, std::uint32_t depth, bool toggle);
    /// Whether `line` (as `file` counts it) lies within the selected block.
    bool contains(const SOURCE_FILE& file, std::uint32_t line) const;
    void clear() { block_ = nullptr; }
    const Block* block() const { return block_; }

private:
    const Block* block_ = nullptr;
};

} // namespace znl
