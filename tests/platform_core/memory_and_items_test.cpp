// The allocator's failure behaviour, containers over it, and ItemArray growth, limits and searching.
#include "platform/core/engine_containers.h"
#include "platform/core/item_array.h"
#include "platform/core/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace znl {
namespace {

// Drives the project's allocator into chosen failures and checks what callers get back: raw
// blocks, containers built on it, and item arrays. A test arms a fault, and the installed
// low-memory handler counts its runs in lowMemoryChecks and may disarm the fault, which separates
// a request that gave up from one that succeeded on its retry. That counter is shared by the tests
// and starts again at 0 with each LowMemoryHandlerScope. The array tests need no handler; they
// cover growth, refused growth, searching, comparing and the destruction of items.
int lowMemoryChecks = 0;
void countCheck() { ++lowMemoryChecks; }
void countCheckAndFree() {
    ++lowMemoryChecks;
    allocation_faults::disarm(); // the check found memory to give back
}

struct LowMemoryHandlerScope {
    // Setting the new handler returns the one it replaces, which the destructor puts back even
    // when an ASSERT leaves the test early.
    explicit LowMemoryHandlerScope(LowMemoryHandler handler) : previous(setLowMemoryHandler(handler)) {
        lowMemoryChecks = 0;
    }
    ~LowMemoryHandlerScope() { setLowMemoryHandler(previous); }
    LowMemoryHandler previous;
};

TEST(Allocator, FailingRequestRunsOneLowMemoryCheckThenGivesUp) {
    allocation_faults::Scope faults;
    LowMemoryHandlerScope handler(countCheck);
    void* first = allocate(10);
    // Requests are counted from here, so the block already held in first is not affected.
    allocation_faults::failRequest(1);
    EXPECT_EQ(allocate(100), nullptr);
    EXPECT_EQ(lowMemoryChecks, 1);
    void* later = allocate(100);
    EXPECT_NE(later, nullptr) << "only the armed request fails";
    release(first);
    release(later);
}

TEST(Allocator, RetrySucceedsWhenTheCheckFreedMemory) {
    allocation_faults::Scope faults;
    LowMemoryHandlerScope handler(countCheckAndFree);
    // Requests keep failing until something disarms the fault, so a non-null block can only come
    // from a retry after the handler ran.
    allocation_faults::failFrom(1);
    void* block = allocate(64);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(lowMemoryChecks, 1);
    release(block);
}

TEST(Allocator, FailedReallocationKeepsTheBlock) {
    allocation_faults::Scope faults;
    auto* block = static_cast<char*>(allocate(8));
    std::strcpy(block, "kept");
    allocation_faults::failRequest(1);
    // The result is compared and not stored over block: after a failure the old block still
    // belongs to the caller, and overwriting the pointer would lose it.
    EXPECT_EQ(reallocate(block, 1 << 20), nullptr);
    EXPECT_STREQ(block, "kept");
    EXPECT_TRUE(release(block));
    EXPECT_TRUE(release(nullptr));
}

TEST(Allocator, AContainerThatCannotGrowThrowsAndKeepsItsElements) {
    allocation_faults::Scope faults;
    LowMemoryHandlerScope handler(countCheck);
    EngineVector<EngineString> texts{"a text too long for the string itself to hold"};
    EngineMap<EngineString, int> table{{"key", 1}};
    // Growing needs new vector storage and memory for the string's characters; whichever is
    // requested first fails, and the one element must survive it.
    allocation_faults::failRequest(1);
    EXPECT_THROW(texts.emplace_back("another text too long for the string itself"), std::bad_alloc);
    EXPECT_EQ(lowMemoryChecks, 1) << "the container's request went through the project's allocator";
    // The key is short enough to sit inside the string object, so here the request that fails is
    // the one for the map's node.
    allocation_faults::failRequest(1);
    EXPECT_THROW(table.emplace("other", 2), std::bad_alloc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "a text too long for the string itself to hold");
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.find(std::string_view("key"))->second, 1) << "looked up without building a key";
}

TEST(ItemArray, GrowsPastWhatSixteenBitsCouldCount) {
    // Small steps and large ones, fixed steps of none included: every array grows as far as memory
    // allows, and the items stay where they were put.
    for (const std::uint32_t step : {0u, 1u, 1000u}) {
        TypedItemArray<std::uint32_t> items(3, step);
        constexpr std::uint32_t kMany = 200000; // 800,000 bytes, past 65,504 and 65,535 items
        for (std::uint32_t n = 0; n < kMany; ++n)
            ASSERT_TRUE(items.append(n)) << "step " << step << ", item " << n;
        EXPECT_EQ(items.count(), kMany);
        EXPECT_EQ(items[70000], 70000u);
        EXPECT_EQ(items[kMany - 1], kMany - 1);
        // Each item equals its index, so finding the value 123456 must give position 123456. The
        // comparison yields -1, 0 or 1 without subtracting, because an unsigned difference never
        // turns negative.
        EXPECT_EQ(items.binarySearch(&items[123456], [](const void* a, const void* b) {
            const auto x = *static_cast<const std::uint32_t*>(a), y = *static_cast<const std::uint32_t*>(b);
            return x < y ? -1 : int(x > y);
        }), 123456u);
    }
}

TEST(ItemArray, FailedGrowthLeavesItemsAsTheyWere) {
    TypedItemArray<int> items(2, 2);
    items.append(7);
    items.append(8);
    allocation_faults::Scope faults;
    // Armed only after two items fill the array, so the third append is the one that has to grow
    // and fails.
    allocation_faults::failFrom(1);
    EXPECT_FALSE(items.append(9));
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items[0], 7);
    EXPECT_EQ(items[1], 8);
}

// Orders by comparing instead of subtracting, since a difference of two ints can overflow; x > y
// becomes 1 or 0.
int compareInts(const void* a, const void* b) {
    const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return x < y ? -1 : x > y;
}

TEST(ItemArray, InsertRemoveAndSearch) {
    TypedItemArray<int> items(2, 2);
    for (int v : {10, 30, 40})
        items.append(v);
    *static_cast<int*>(items.insertAt(1)) = 20;
    // The insert at 1 moved 30 and 40 up and made the count 4. Index 9 lies past that, so no slot
    // is made and the count stays 4.
    EXPECT_EQ(items.insertAt(9), nullptr) << "beyond the end";
    ASSERT_EQ(items.count(), 4);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(items[i], 10 * (i + 1));
    const int wanted = 30, missing = 35;
    EXPECT_EQ(items.binarySearch(&wanted, compareInts), 2);
    // A miss is reported as count(), here 4, and not as the place where 35 would belong, which is
    // 3.
    EXPECT_EQ(items.binarySearch(&missing, compareInts), items.count());
    EXPECT_EQ(items.findEqual(&wanted, compareInts), 2);
    EXPECT_EQ(items.findEqual(&wanted), items.count()) << "by default no two items are equal";
    items.removeAt(0);
    EXPECT_EQ(items[0], 20);
    EXPECT_EQ(items.count(), 3);
    items.shrinkToFit();
    EXPECT_EQ(items.capacity(), 3);
}

TEST(ItemArray, AppendAssignAndCompare) {
    TypedItemArray<int> a(4, 4), b(4, 4);
    for (int v : {1, 2, 3, 4})
        a.append(v);
    // The requested 100 items are cut to what the source has from index 1 on: 2, 3 and 4.
    EXPECT_TRUE(b.appendFrom(a, 1, 100));
    EXPECT_EQ(b.count(), 3);
    EXPECT_EQ(b[0], 2);
    // Assigning replaces the three items held so far, which leaves 1 and 2.
    EXPECT_TRUE(b.assignFrom(a, 0, 2));
    EXPECT_EQ(b.count(), 2);
    EXPECT_EQ(b[1], 2);
    // Items compare unequal by default, so compareWith over 0 items orders by count.
    EXPECT_GT(a.compareWith(b, 0), 0);
    EXPECT_LT(b.compareWith(a, 0), 0);
}

// Points to a counter outside the array, so destructions can still be counted after the array is
// gone.
struct Counted {
    int* destroyed;
};

class CountingArray : public ItemArray {
public:
    CountingArray() : ItemArray(4, 4) {}
    // Clearing has to happen here: once the base destructor runs, virtual calls no longer reach
    // this class's destroyItem.
    ~CountingArray() override { clear(); }
    std::uint32_t itemSize() const override { return sizeof(Counted); }
    void destroyItem(void* item) const override { ++*static_cast<Counted*>(item)->destroyed; }
};

TEST(ItemArray, ItemsAreDestroyedOnRemoveClearAndDestruction) {
    int destroyed = 0;
    {
        CountingArray items;
        for (int i = 0; i < 5; ++i)
            new (items.reserveSlot()) Counted{&destroyed};
        items.removeAt(2);
        EXPECT_EQ(destroyed, 1);
        // Without a copy operation, appending from another array fails at the first item.
        CountingArray other;
        EXPECT_FALSE(other.appendFrom(items, 0, 4));
        EXPECT_EQ(other.count(), 0);
    }
    // One removal and the four items left at the end of the block make 5; the other array never
    // held an item and adds none.
    EXPECT_EQ(destroyed, 5);
}

} // namespace
} // namespace znl
