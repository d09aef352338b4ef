// The generic direct-mapped cache: slots allocated on first use, misses built in place, failures.
#include "platform/core/memory.h"
#include "text/direct_mapped_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

namespace znl {
namespace {

/// Elements of a run-time number of cells, like the nesting cells of a line: cell j of the entry
/// for key k holds k * 10 + j. Each entry also owns a heap block, so that a missed free leaks.
struct Source {
    std::uint32_t cells = 3;
    bool failBuild = false;
    int builds = 0;
    std::set<const void*> live; ///< elements built and not yet freed
};

/// An element: the owned block's pointer, then the cells.
struct Element {
    void* owned;
    const std::uint32_t* cells() const { return reinterpret_cast<const std::uint32_t*>(this + 1); }
    std::uint32_t* cells() { return reinterpret_cast<std::uint32_t*>(this + 1); }
};

struct CellOperations {
    Source* source = nullptr;

    std::uint32_t hash(const std::uint32_t& key) const { return key; }
    bool equal(const std::uint32_t& a, const std::uint32_t& b) const { return a == b; }
    bool build(void* slot, const std::uint32_t& key, Source& from) {
        source = &from;
        ++from.builds;
        if (from.failBuild)
            return false;
        auto* element = static_cast<Element*>(slot);
        element->owned = allocate(16);
        if (!element->owned)
            return false;
        for (std::uint32_t j = 0; j < from.cells; ++j)
            element->cells()[j] = key * 10u + j;
        from.live.insert(slot);
        return true;
    }
    void free(void* slot) {
        release(static_cast<Element*>(slot)->owned);
        source->live.erase(slot);
    }
};

using Cache = DirectMappedCache<std::uint32_t, CellOperations>;

std::size_t elementSize(std::uint32_t cells) { return sizeof(Element) + cells * sizeof(std::uint32_t); }

const Element* find(Cache& cache, std::uint32_t key, Source& source) {
    return static_cast<const Element*>(cache.lookup(key, source));
}

TEST(DirectMappedCache, AllocatesOnFirstLookupAndBuildsOnlyOnMisses) {
    Source source;
    allocation_faults::disarm(); // starts counting allocation attempts
    Cache cache(7, elementSize(source.cells));
    EXPECT_FALSE(cache.allocated());
    EXPECT_EQ(allocation_faults::attempts(), 0u) << "nothing is allocated before the first look-up";

    const Element* three = find(cache, 3, source);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(cache.allocated());
    EXPECT_EQ(three->cells()[2], 32u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(three) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(find(cache, 3, source), three) << "a hit returns the element in place";
    EXPECT_EQ(source.builds, 1);

    // 10 maps to the slot of 3 (mod 7): it replaces 3 there, and 3 comes back the same way.
    const Element* ten = find(cache, 10, source);
    EXPECT_EQ(ten, three);
    EXPECT_EQ(ten->cells()[0], 100u);
    EXPECT_EQ(find(cache, 4, source)->cells()[1], 41u);
    EXPECT_EQ(find(cache, 3, source)->cells()[1], 31u);
    EXPECT_EQ(source.builds, 4);
    EXPECT_EQ(source.live.size(), 2u);
}

TEST(DirectMappedCache, ClearAndDestructionFreeEveryEntry) {
    Source source;
    {
        Cache cache(5, elementSize(source.cells));
        for (std::uint32_t key = 0; key < 12; ++key)
            ASSERT_NE(find(cache, key, source), nullptr);
        EXPECT_EQ(source.live.size(), 5u);
        cache.clear();
        EXPECT_TRUE(source.live.empty());
        EXPECT_TRUE(cache.allocated()) << "clearing keeps the slots";
        find(cache, 1, source);
        find(cache, 2, source);
        EXPECT_EQ(source.builds, 14) << "cleared entries are built again";
    }
    EXPECT_TRUE(source.live.empty());
}

TEST(DirectMappedCache, ElementSizeChangesDropEntriesAndSlots) {
    Source source;
    Cache cache(4, elementSize(source.cells));
    find(cache, 1, source);
    cache.setElementSize(0);
    EXPECT_TRUE(source.live.empty());
    EXPECT_FALSE(cache.allocated());
    EXPECT_EQ(find(cache, 1, source), nullptr) << "a cache of empty elements holds nothing";
    EXPECT_EQ(source.builds, 1);

    // Wider elements: every cell is written (the sanitizer build checks the bounds).
    source.cells = 40;
    cache.setElementSize(elementSize(source.cells));
    const Element* wide = find(cache, 2, source);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->cells()[39], 59u);
    EXPECT_NE(find(cache, 3, source), wide);
}

TEST(DirectMappedCache, FailedBuildLeavesTheSlotEmpty) {
    Source source;
    Cache cache(4, elementSize(source.cells));
    ASSERT_NE(find(cache, 1, source), nullptr);
    source.failBuild = true;
    EXPECT_EQ(find(cache, 5, source), nullptr);
    EXPECT_TRUE(source.live.empty()) << "the entry the miss replaced is freed";
    EXPECT_EQ(find(cache, 5, source), nullptr);
    EXPECT_EQ(source.builds, 3) << "an empty slot is never taken for a hit";
    source.failBuild = false;
    EXPECT_EQ(find(cache, 5, source)->cells()[0], 50u);
}

TEST(DirectMappedCache, OutOfMemoryGivesNullAndLaterLookupsRecover) {
    Source source;
    allocation_faults::Scope faults;
    Cache cache(4, elementSize(source.cells));

    allocation_faults::failRequest(1); // the slots
    EXPECT_EQ(find(cache, 1, source), nullptr);
    EXPECT_FALSE(cache.allocated());
    EXPECT_EQ(source.builds, 0);

    allocation_faults::failRequest(2); // the block that the element owns
    EXPECT_EQ(find(cache, 1, source), nullptr);
    EXPECT_TRUE(cache.allocated());
    EXPECT_TRUE(source.live.empty());

    allocation_faults::disarm();
    EXPECT_EQ(find(cache, 1, source)->cells()[2], 12u);
}

TEST(DirectMappedCache, AbsurdSizesFailInsteadOfWrapping) {
    Source source;
    Cache none(0, elementSize(source.cells));
    EXPECT_EQ(find(none, 1, source), nullptr);
    Cache huge(1000, static_cast<std::size_t>(-1) / 4);
    EXPECT_EQ(find(huge, 1, source), nullptr);
    EXPECT_EQ(source.builds, 0);
}

} // namespace
} // namespace znl
