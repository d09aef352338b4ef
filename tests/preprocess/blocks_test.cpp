// The block list: groups of outermost blocks, the nesting cells of each line (with lines that
// close one block and open the next), edits, the selected block and running out of memory.
#include "preprocess/blocks.h"

#include "platform/core/memory.h"
#include "preprocess/source_file.h"
#include "preprocess/visible_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace znl {
namespace {

struct ListHolder {
    Owned<BLOCK_LIST> owned = BLOCK_LIST::create();
    BLOCK_LIST* list = owned.get();
};

/// The blocks of this text, added in the order their braces close:
///    1  void f() {
///    2      if (x) {
///    3          y();
///    4      } else {
///    5          z();
///    6      }
///    7  }
///    8  void g() { }
///    9  struct s {
///   10  } t, u = {
///   11  };
void addFixtureBlocks(BLOCK_LIST& list) {
    ASSERT_TRUE(list.addBlock(2, 3, 1)); // 0: the if branch
    ASSERT_TRUE(list.addBlock(4, 3, 1)); // 1: the else branch
    ASSERT_TRUE(list.addBlock(1, 7, 0)); // 2: f
    ASSERT_TRUE(list.addBlock(8, 1, 0)); // 3: g
    ASSERT_TRUE(list.addBlock(9, 2, 0)); // 4: struct s
    ASSERT_TRUE(list.addBlock(10, 2, 0)); // 5: the initialiser
}

/// The cells of a line as text: per depth the kind and the index of the cell's block (and of the
/// ending block for kind 4), e.g. "2:2 4:1/0".
std::string cellsOf(const BLOCK_LIST& list, std::uint32_t line) {
    std::vector<NestingCell> cells(list.maxDepth());
    list.nestingCells({line}, cells.data());
    auto indexOf = [&](const Block* block) { return std::to_string(block - &list.block(0)); };
    std::string text;
    for (const NestingCell& cell : cells) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(cell.kind);
        if (cell.kind != NEST_NONE)
            text += ":" + indexOf(cell.block);
        if (cell.kind == NEST_END_START)
            text += "/" + indexOf(cell.endingBlock);
    }
    return text;
}

TEST(Blocks, GroupsHoldTheirOutermostBlockAndEveryBlockInsideIt) {
    ListHolder holder;
    addFixtureBlocks(*holder.list);
    EXPECT_EQ(holder.list->maxDepth(), 2);
    ASSERT_EQ(holder.list->groupCount(), 4u);
    const BlockGroup& f = holder.list->group(0);
    EXPECT_EQ(f.firstLine, 1);
    EXPECT_EQ(f.lineCount, 7);
    EXPECT_EQ(f.firstBlock, 0);
    EXPECT_EQ(f.blockCount, 3);
    const BlockGroup& g = holder.list->group(1);
    EXPECT_EQ(g.firstBlock, 3);
    EXPECT_EQ(g.blockCount, 1);
}

TEST(Blocks, NestingCellsOfEachLine) {
    ListHolder holder;
    addFixtureBlocks(*holder.list);
    const char* expected[] = {
        "1:2 0",   // 1: f starts
        "2:2 1:0", // 2: the if branch starts
        "2:2 2:0", // 3
        "2:2 4:1/0", // 4: "} else {" ends one branch and starts the other
        "2:2 2:1", // 5
        "2:2 3:1", // 6
        "3:2 0",   // 7: f ends
        "1:3 0",   // 8: a block that starts and ends on its line
        "1:4 0",   // 9
        "4:5/4 0", // 10: one outermost block ends and the next starts
        "3:5 0",   // 11
        "0 0",     // 12: after every block
    };
    for (std::uint32_t line = 1; line <= 12; ++line)
        EXPECT_EQ(cellsOf(*holder.list, line), expected[line - 1]) << "line " << line;
}

TEST(Blocks, EditsMoveAndResizeBlocksAndGroups) {
    ListHolder holder;
    addFixtureBlocks(*holder.list);
    holder.list->adjust({1}, +1); // a line inserted before f moves everything down
    EXPECT_EQ(cellsOf(*holder.list, 1), "0 0");
    EXPECT_EQ(cellsOf(*holder.list, 2), "1:2 0");
    holder.list->adjust({4}, +1); // inside the if branch
    EXPECT_EQ(holder.list->block(0).lineCount, 4);
    EXPECT_EQ(holder.list->block(1).firstLine, 6);
    EXPECT_EQ(holder.list->group(0).lineCount, 8);
    EXPECT_EQ(cellsOf(*holder.list, 6), "2:2 4:1/0");
    holder.list->adjust({9}, -1); // f's last line
    EXPECT_EQ(holder.list->group(0).lineCount, 7);
    EXPECT_EQ(holder.list->group(1).firstLine, 9);
    EXPECT_EQ(cellsOf(*holder.list, 9), "1:3 0");
    holder.list->adjust({9}, -1); // g's only line: the block holds no line any more
    EXPECT_EQ(holder.list->block(3).lineCount, 0);
    EXPECT_EQ(cellsOf(*holder.list, 9), "1:4 0");
}

TEST(Blocks, SelectedBlockAtALineAndDepthWithToggle) {
    ListHolder holder;
    addFixtureBlocks(*holder.list);
    SOURCE_FILE file(8, true);
    SelectedBlock selected;
    selected.select(*holder.list, file, 5, 1, true);
    EXPECT_EQ(selected.block(), &holder.list->block(1));
    EXPECT_TRUE(selected.contains(file, 4));
    EXPECT_FALSE(selected.contains(file, 3));
    selected.select(*holder.list, file, 5, 0, true);
    EXPECT_EQ(selected.block(), &holder.list->block(2));
    selected.select(*holder.list, file, 7, 5, false); // fewer levels than asked: the innermost
    EXPECT_EQ(selected.block(), &holder.list->block(2));
    selected.select(*holder.list, file, 7, 0, true); // the same block again: toggled off
    EXPECT_EQ(selected.block(), nullptr);
    selected.select(*holder.list, file, 3, 1, false);
    selected.select(*holder.list, file, 12, 0, false); // no block there clears the selection
    EXPECT_EQ(selected.block(), nullptr);
}

TEST(Blocks, TheSelectionTakesVisibleIndexesInTheCollapsedView) {
    ListHolder holder;
    addFixtureBlocks(*holder.list);
    const char* texts[12] = {"", "", "", "", "", "", "", "", "", "", "", ""};
    SOURCE_FILE file(8, false);
    ASSERT_EQ(file.loadFromList(texts, 12), 0);
    Owned<VISIBLE_MAP> map = VISIBLE_MAP::create();
    VisibleMapBuilder builder(*map, 12);
    ASSERT_TRUE(builder.addLogicalLine(true, {1}, {1}));
    ASSERT_TRUE(builder.addLogicalLine(false, {2}, {7})); // only lines 1 and 8-12 visible
    ASSERT_TRUE(builder.addLogicalLine(true, {8}, {12}));
    file.replaceVisibleMap(std::move(map));
    SelectedBlock selected;
    selected.select(*holder.list, file, 2, 0, false); // visible 2 is real line 8: g
    EXPECT_EQ(selected.block(), &holder.list->block(3));
    EXPECT_TRUE(selected.contains(file, 2));
    EXPECT_FALSE(selected.contains(file, 3));
}

TEST(Blocks, AddingABlockWithoutMemoryLeavesTheListAsItWas) {
    ListHolder holder;
    ASSERT_TRUE(holder.list->addBlock(2, 1, 1));
    {
        // The block fits the room of the block array; its group needs the first group array.
        allocation_faults::Scope faults;
        allocation_faults::failFrom(1);
        EXPECT_FALSE(holder.list->addBlock(1, 3, 0));
    }
    EXPECT_EQ(holder.list->blockCount(), 1u);
    EXPECT_EQ(holder.list->groupCount(), 0u);
    EXPECT_EQ(holder.list->maxDepth(), 2);
    EXPECT_TRUE(holder.list->addBlock(1, 3, 0));
    EXPECT_EQ(holder.list->group(0).blockCount, 2);
}

} // namespace
} // namespace znl
