// ItemArray growth, insertion and searching.
#include "platform/core/item_array.h"

#include "platform/core/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace znl {

// Frees the block alone: `clear()` in a subclass destructor has ended the items by then but leaves
// the block allocated.
ItemArray::~ItemArray() { release(items_); }

int ItemArray::compareItems(const void*, const void*) const { return 1; }
bool ItemArray::copyItem(void*, const void*) const { return false; }
void ItemArray::destroyItem(void*) const {}

bool ItemArray::growTo(std::size_t wanted) {
    const std::size_t size = knownItemSize();
    // The first bound keeps `capacity_` within its 32 bits, the second keeps the byte product from
    // wrapping. The division needs a non-zero size, which `reserveSlot` checks before it calls.
    if (wanted > UINT32_MAX || wanted > SIZE_MAX / size)
        return false;
    auto* grown = static_cast<unsigned char*>(allocate(wanted * size));
    if (!grown)
        return false;
    if (count_)
        std::memcpy(grown, items_, std::size_t{count_} * size);
    // Released only after the new block is filled, so a failed allocation leaves the old items in
    // place.
    release(items_);
    items_ = grown;
    capacity_ = static_cast<std::uint32_t>(wanted);
    return true;
}

void* ItemArray::reserveSlot() {
    const std::uint32_t size = knownItemSize();
    if (size == 0)
        return nullptr;
    if (count_ == capacity_) {
        // The fixed step is the least growth; half the capacity keeps a long array from being
        // copied over and over.
        const std::size_t step = std::max<std::size_t>({growthStep_, capacity_ / 2u, 1u});
        // With an initial capacity of 4 and a growth step of 2, the capacity runs 4, 6, 9, 13: the
        // step rules at first, then half the capacity.
        const std::size_t wanted = capacity_ == 0 ? std::max<std::size_t>(initialCapacity_, 1u) : capacity_ + step;
        if (!growTo(wanted))
            return nullptr;
    }
    // The slot counts as an item at once, while still raw: the caller must build an item in it
    // before anything destroys or compares it.
    return items_ + std::size_t{count_++} * size;
}

void* ItemArray::insertAt(std::uint32_t index) {
    // The index is tested first, so that a refused one reserves nothing.
    if (index > count_ || !reserveSlot())
        return nullptr;
    const std::uint32_t size = knownItemSize();
    unsigned char* slot = items_ + std::size_t{index} * size;
    // `count_` already includes the new slot: inserting at 1 among 3 items makes it 4 and moves 4
    // - 1 - 1 = 2 items.
    std::memmove(slot + size, slot, std::size_t{count_ - 1u - index} * size);
    return slot;
}

void ItemArray::removeAt(std::uint32_t index) {
    if (index >= count_)
        return;
    const std::uint32_t size = knownItemSize();
    unsigned char* slot = items_ + std::size_t{index} * size;
    destroyItem(slot);
    // The bytes left behind the new end are a stale duplicate and must not be destroyed again.
    std::memmove(slot, slot + size, std::size_t{count_ - 1u - index} * size);
    --count_;
}

void ItemArray::clear() {
    for (std::uint32_t i = 0; i < count_; ++i)
        destroyItem(at(i));
    count_ = 0;
}

void ItemArray::shrinkToFit() {
    if (capacity_ <= count_)
        return;
    if (count_ == 0) {
        release(items_);
        items_ = nullptr;
        capacity_ = 0;
        return;
    }
    if (void* shrunk = reallocate(items_, std::size_t{count_} * knownItemSize())) {
        items_ = static_cast<unsigned char*>(shrunk);
        capacity_ = count_;
    }
}

std::uint32_t ItemArray::findEqual(const void* item, Comparer comparer) const {
    for (std::uint32_t i = 0; i < count_; ++i)
        if (compare(at(i), item, comparer) == 0)
            return i;
    return count_;
}

// Among several equal items it may return any, not the first. The stored item is the comparer's
// first argument, so a negative order means the search goes on above it.
std::uint32_t ItemArray::binarySearch(const void* item, Comparer comparer) const {
    unsigned low = 0, high = count_;
    while (low < high) {
        const unsigned middle = (low + high) / 2;
        const int order = compare(at(static_cast<std::uint32_t>(middle)), item, comparer);
        if (order == 0)
            return static_cast<std::uint32_t>(middle);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return count_;
}

bool ItemArray::appendFrom(const ItemArray& other, std::uint32_t from, std::uint32_t to) {
    // Fixed before the loop, so that appending an array to itself ends.
    const std::uint32_t end = to < other.count_ ? to : other.count_;
    for (std::uint32_t i = from; i < end; ++i) {
        void* slot = reserveSlot();
        if (!slot)
            return false;
        if (!copyItem(slot, other.at(i))) {
            // Gives the unbuilt slot back without `destroyItem`; items copied earlier stay.
            --count_;
            return false;
        }
    }
    return true;
}

bool ItemArray::assignFrom(const ItemArray& other, std::uint32_t from, std::uint32_t to) {
    clear();
    return appendFrom(other, from, to);
}

int ItemArray::compareWith(const ItemArray& other, std::uint32_t n) const {
    for (std::uint32_t i = 0; i < n && i < count_ && i < other.count_; ++i)
        if (const int order = compareItems(at(i), other.at(i)))
            return order;
    // Whole counts decide, even beyond `n`: with `n` 2 and counts 3 and 5, equal first pairs give
    // -1.
    return count_ < other.count_ ? -1 : count_ > other.count_ ? 1 : 0;
}

} // namespace znl
