// The record arena: blocks that never overlap, keep their alignment across chunks, and a request
// the allocator refuses gives null (or bad_alloc through the standard allocator) and nothing else;
// large blocks go back on their own.
#include "preprocess/record_arena.h"

#include "platform/core/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace znl {
namespace {

TEST(RecordArena, BlocksAreAlignedDistinctAndKeepTheirBytesAcrossChunks) {
    RecordArena arena;
    struct Block {
        unsigned char* at;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Block> blocks;
    // Small and odd sizes fill chunks; the large ones are bigger than any chunk the arena had.
    const std::size_t sizes[] = {1, 3, 8, 17, 100, 4000, 5000, 70000, 2 << 20, 24};
    const std::size_t alignments[] = {1, 2, 4, 8, 16};
    for (int round = 0; round < 12; ++round)
        for (const std::size_t size : sizes) {
            const std::size_t alignment = alignments[(round + size) % 5];
            auto* at = static_cast<unsigned char*>(arena.allocate(size, alignment));
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignment, 0u) << size << " " << alignment;
            const auto fill = static_cast<unsigned char>(blocks.size());
            std::memset(at, fill, size);
            blocks.push_back({at, size, fill});
        }
    for (const Block& block : blocks)
        for (std::size_t k = 0; k < block.size; k += 97)
            ASSERT_EQ(block.at[k], block.fill);
    EXPECT_GE(arena.reserved(), std::size_t{12} * (2 << 20));
}

TEST(RecordArena, ALargeBlockGoesBackWhenLetGoAndASmallOneWithTheArena) {
    RecordArena arena;
    void* small = arena.allocate(100, 8);
    ASSERT_NE(small, nullptr);
    const std::size_t withSmall = arena.reserved();
    arena.giveBack(small, 100);
    EXPECT_EQ(arena.reserved(), withSmall);
    // A growing table's arrays: each one given back as the next takes over.
    void* previous = nullptr;
    std::size_t previousSize = 0;
    for (std::size_t size = 1 << 14; size <= std::size_t{1} << 24; size *= 2) {
        void* array = arena.allocate(size, 8);
        ASSERT_NE(array, nullptr);
        std::memset(array, 1, size);
        arena.giveBack(previous, previousSize);
        previous = array;
        previousSize = size;
        EXPECT_LT(arena.reserved(), withSmall + 2 * size) << size;
    }
    arena.giveBack(previous, previousSize);
    EXPECT_EQ(arena.reserved(), withSmall);
    arena.giveBack(nullptr, 1 << 20);
}

TEST(RecordArena, ARefusedChunkGivesNullAndTheArenaGoesOn) {
    allocation_faults::Scope faults;
    RecordArena arena;
    allocation_faults::failRequest(1);
    EXPECT_EQ(arena.allocate(16, 8), nullptr);
    EXPECT_EQ(arena.reserved(), 0u);
    void* first = arena.allocate(16, 8);
    ASSERT_NE(first, nullptr);
    // Within the chunk no request reaches the allocator.
    allocation_faults::failFrom(1);
    EXPECT_NE(arena.allocate(16, 8), nullptr);
    EXPECT_EQ(arena.allocate(1 << 20, 8), nullptr);
    allocation_faults::disarm();

    using Map = std::map<int, int, std::less<>, ArenaAllocator<std::pair<const int, int>>>;
    Map map{ArenaAllocator<Map::value_type>(arena)};
    allocation_faults::failFrom(1);
    int inserted = 0;
    // The chunks it has fill up; the next one is refused.
    EXPECT_THROW(
        for (;; ++inserted) map.emplace(inserted, inserted), std::bad_alloc);
    allocation_faults::disarm();
    EXPECT_EQ(map.size(), static_cast<std::size_t>(inserted));
    EXPECT_GT(inserted, 0);
    map.emplace(-1, -1);
    EXPECT_EQ(map.at(inserted - 1), inserted - 1);
}

} // namespace
} // namespace znl
