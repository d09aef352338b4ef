// Recording blocks as they close, the nesting cells of a line, edits and the selected block.
#include "preprocess/blocks.h"

#include "preprocess/source_file.h"

#include <vector>

namespace znl {

namespace {
bool covers(std::uint16_t first, std::uint16_t count, std::uint16_t line) {
    return first <= line && line < first + unsigned{count};
}

/// Moves `first` or resizes the extent for an edit at `line`, as for the block itself.
void adjustExtent(std::uint16_t& first, std::uint16_t& count, std::uint16_t line, int delta) {
    const bool before = delta > 0 ? line <= first : line < first;
    if (before)
        first = static_cast<std::uint16_t>(first + delta);
    else if (covers(first, count, line))
        count = static_cast<std::uint16_t>(count + delta);
}
} // namespace

BLOCK_LIST* BLOCK_LIST::create() { return createObject<BLOCK_LIST>(); }

void BLOCK_LIST::destroy(BLOCK_LIST* list) { destroyObject(list); }

bool BLOCK_LIST::addBlock(std::uint16_t firstLine, std::uint16_t lineCount, std::uint16_t depth) {
    const std::uint16_t blocksSoFar = blocks_.count();
    if (!blocks_.append(Block{depth, firstLine, lineCount}))
        return false;
    if (depth == 0) {
        const BlockGroup group{firstLine, lineCount, groupStart_,
                                static_cast<std::uint16_t>(blocksSoFar - groupStart_ + 1u)};
        if (!groups_.append(group)) {
            blocks_.removeAt(blocksSoFar);
            return false;
        }
        groupStart_ = static_cast<std::uint16_t>(blocksSoFar + 1u);
    }
    if (depth + 1u > maxDepth_)
        maxDepth_ = static_cast<std::uint16_t>(depth + 1u);
    return true;
}

std::uint16_t BLOCK_LIST::findGroup(std::uint16_t line) const {
    std::uint16_t low = 0;
    std::uint16_t high = groups_.count();
    while (low < high) {
        const std::uint16_t middle = static_cast<std::uint16_t>((low + high) / 2);
        const BlockGroup& group = groups_[middle];
        if (line < group.firstLine)
            high = middle;
        else if (!covers(group.firstLine, group.lineCount, line))
            low = static_cast<std::uint16_t>(middle + 1);
        else
            return middle;
    }
    return groups_.count();
}

void BLOCK_LIST::nestingCells(std::uint16_t line, NestingCell* cells) const {
    for (std::uint16_t depth = 0; depth < maxDepth_; ++depth)
        cells[depth] = NestingCell{NEST_NONE, nullptr, nullptr};
    const std::uint16_t found = findGroup(line);
    if (found == groups_.count())
        return;
    // A line like "} else {" closes one outermost block and opens the next: every neighbouring
    // group that holds the line contributes its blocks, in list order.
    std::uint16_t first = found;
    while (first > 0 && covers(groups_[first - 1].firstLine, groups_[first - 1].lineCount, line))
        --first;
    std::uint16_t last = found;
    while (last + 1u < groups_.count() && covers(groups_[last + 1].firstLine, groups_[last + 1].lineCount, line))
        ++last;
    for (std::uint16_t g = first; g <= last; ++g) {
        const BlockGroup& group = groups_[g];
        for (std::uint16_t b = group.firstBlock; b < group.firstBlock + unsigned{group.blockCount}; ++b) {
            const Block& block = blocks_[b];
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

void BLOCK_LIST::adjust(std::uint16_t line, int delta) {
    for (std::uint16_t i = 0; i < blocks_.count(); ++i)
        adjustExtent(blocks_[i].firstLine, blocks_[i].lineCount, line, delta);
    for (std::uint16_t i = 0; i < groups_.count(); ++i)
        adjustExtent(groups_[i].firstLine, groups_[i].lineCount, line, delta);
}

void BLOCK_LIST::shrink() {
    blocks_.shrinkToFit();
    groups_.shrinkToFit();
}

void SelectedBlock::select(const BLOCK_LIST& list, const SOURCE_FILE& file, std::uint16_t line,
                           std::uint16_t depth, bool toggle) {
    const Block* candidate = nullptr;
    if (list.maxDepth() > 0) {
        std::vector<NestingCell> cells(list.maxDepth());
        list.nestingCells(file.realLineOf(line), cells.data());
        for (std::uint16_t d = 0; d <= depth && d < list.maxDepth() && cells[d].kind != NEST_NONE; ++d)
            candidate = cells[d].block;
    }
    block_ = toggle && candidate && candidate == block_ ? nullptr : candidate;
}

bool SelectedBlock::contains(const SOURCE_FILE& file, std::uint16_t line) const {
    return block_ && covers(block_->firstLine, block_->lineCount, file.realLineOf(line));
}

} // namespace znl
