// Recording blocks as they close, the nesting cells of a line, edits and the selected block.
#include "preprocess/blocks.h"

#include "preprocess/source_file.h"
#include "text/line_runs.h"

#include <span>
#include <vector>

namespace znl {

namespace {
bool covers(std::uint32_t first, std::uint32_t count, std::uint32_t line) {
    return first <= line && line < first + unsigned{count};
}

/// Moves `first` or resizes the extent for an edit at `line`, as for the block itself.
void adjustExtent(std::uint32_t& first, std::uint32_t& count, std::uint32_t line, int delta) {
    const bool before = delta > 0 ? line <= first : line < first;
    if (before)
        first = static_cast<std::uint32_t>(first + delta);
    else if (covers(first, count, line))
        count = static_cast<std::uint32_t>(count + delta);
}
} // namespace

Owned<BLOCK_LIST> BLOCK_LIST::create() { return makeOwned<BLOCK_LIST>(); }

bool BLOCK_LIST::addBlock(std::uint32_t firstLine, std::uint32_t lineCount, std::uint32_t depth) {
    const std::uint32_t blocksSoFar = blocks_.count();
    if (!blocks_.append(Block{depth, firstLine, lineCount}))
        return false;
    if (depth == 0) {
        const BlockGroup group{firstLine, lineCount, groupStart_,
                                static_cast<std::uint32_t>(blocksSoFar - groupStart_ + 1u)};
        if (!groups_.append(group)) {
            blocks_.removeAt(blocksSoFar);
            return false;
        }
        groupStart_ = static_cast<std::uint32_t>(blocksSoFar + 1u);
    }
    if (depth + 1u > maxDepth_)
        maxDepth_ = static_cast<std::uint32_t>(depth + 1u);
    return true;
}

void BLOCK_LIST::nestingCells(RealLine real, NestingCell* cells) const {
    const std::uint32_t line = real.number;
    for (std::uint32_t depth = 0; depth < maxDepth_; ++depth)
        cells[depth] = NestingCell{NEST_NONE, nullptr, nullptr};
    // A line like "} else {" closes one outermost block and opens the next: every group that holds
    // the line contributes its blocks, in list order. The groups from the first one ending after
    // the line all end after it, so each holds it when it starts by then.
    const std::span<const BlockGroup> groups = groups_.items();
    const std::span<const Block> blocks = blocks_.items();
    for (std::size_t g = firstRunEndingAfter(groups, line, &BlockGroup::firstLine, &BlockGroup::lineCount);
         g < groups.size() && groups[g].firstLine <= line; ++g) {
        for (const Block& block : blocks.subspan(groups[g].firstBlock, groups[g].blockCount)) {
            if (!covers(block.firstLine, block.lineCount, line))
                continue;
            NestingCell& cell = cells[block.depth];
            if (line == block.firstLine) {
                if (cell.kind == NEST_END) {
                    cell.kind = NEST_END_START;
                    cell.endingBlock = cell.block;
                } else {
                    cell.kind = NEST_START;
                }
            } else {
                cell.kind = line == block.firstLine + block.lineCount - 1u ? NEST_END : NEST_INSIDE;
            }
            cell.block = &block;
        }
    }
}

void BLOCK_LIST::adjust(RealLine edited, int delta) {
    const std::uint32_t line = edited.number;
    for (Block& block : blocks_.items())
        adjustExtent(block.firstLine, block.lineCount, line, delta);
    for (BlockGroup& group : groups_.items())
        adjustExtent(group.firstLine, group.lineCount, line, delta);
}

void BLOCK_LIST::shrink() {
    blocks_.shrinkToFit();
    groups_.shrinkToFit();
}

void SelectedBlock::select(const BLOCK_LIST& list, const SOURCE_FILE& file, std::uint32_t line,
                           std::uint32_t depth, bool toggle) {
    const Block* candidate = nullptr;
    if (list.maxDepth() > 0) {
        std::vector<NestingCell> cells(list.maxDepth());
        list.nestingCells(file.realLineOf(line), cells.data());
        for (std::uint32_t d = 0; d <= depth && d < list.maxDepth() && cells[d].kind != NEST_NONE; ++d)
            candidate = cells[d].block;
    }
    block_ = toggle && candidate && candidate == block_ ? nullptr : candidate;
}

bool SelectedBlock::contains(const SOURCE_FILE& file, std::uint32_t line) const {
    return block_ && covers(block_->firstLine, block_->lineCount, file.realLineOf(line).number);
}

} // namespace znl
