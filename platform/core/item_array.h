// The growable array of fixed-size items behind every list of windows, files, symbols and blocks.
#pragma once

#include "platform/core/export.h"

#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace znl {

/// Items live back to back in one block that grows with the items, as far as memory allows (by
/// at least half its size each time, so that appending stays linear). The element type is a
/// subclass: it gives the item size and may compare, copy and destroy items. Items are moved with
/// memmove, so they must be trivially relocatable.
///
/// A subclass whose `destroyItem` does work must call `clear()` in its own destructor: the base
/// destructor can no longer reach the subclass's operations.
class ZNL_PLATFORM_API ItemArray {
public:
    using Comparer = int (*)(const void* a, const void* b);

    ItemArray(std::uint32_t initialCapacity, std::uint32_t growthStep)
        : initialCapacity_(initialCapacity), growthStep_(growthStep) {}
    virtual ~ItemArray();
    ItemArray(const ItemArray&) = delete;
    ItemArray& operator=(const ItemArray&) = delete;

    // The element type's operations.
    virtual std::uint32_t itemSize() const = 0;
    /// 0 when equal, negative or positive for order; by default no two items are equal.
    virtual int compareItems(const void* a, const void* b) const;
    /// Copies `item` into the raw `slot`; the default fails.
    virtual bool copyItem(void* slot, const void* item) const;
    virtual void destroyItem(void* item) const;

    /// A new last slot (raw memory), or null when the array cannot grow.
    void* reserveSlot();
    /// A new slot at `index` (at most count) with the later items moved up, or null.
    void* insertAt(std::uint32_t index);
    /// Destroys the item at `index` (below count) and moves the later items down.
    void removeAt(std::uint32_t index);
    void clear();
    void shrinkToFit();
    /// Index of the first item equal to `item` by `comparer` (or `compareItems`), else count.
    std::uint32_t findEqual(const void* item, Comparer comparer = nullptr) const;
    /// Index of an equal item in an array sorted by `comparer` (or `compareItems`), else count.
    std::uint32_t binarySearch(const void* item, Comparer comparer = nullptr) const;
    /// Copies other's items [from, min(to, other.count)) to the end; false at the first failure.
    bool appendFrom(const ItemArray& other, std::uint32_t from, std::uint32_t to);
    bool assignFrom(const ItemArray& other, std::uint32_t from, std::uint32_t to);
    /// The first non-zero comparison over the first n items, else the order of the counts.
    int compareWith(const ItemArray& other, std::uint32_t n) const;

    std::uint32_t count() const { return count_; }
    std::uint32_t capacity() const { return capacity_; }
    void* at(std::uint32_t index) { return items_ + std::size_t{index} * knownItemSize(); }
    const void* at(std::uint32_t index) const { return items_ + std::size_t{index} * knownItemSize(); }

private:
    /// Asks the element type once; inline, since `at` runs for every item of every walk.
    std::uint32_t knownItemSize() const { return itemSize_ ? itemSize_ : (itemSize_ = itemSize()); }
    /// Room for at least `wanted` items; false when memory is exhausted (nothing changes then).
    bool growTo(std::size_t wanted);
    int compare(const void* a, const void* b, Comparer comparer) const {
        return comparer ? comparer(a, b) : compareItems(a, b);
    }

    mutable std::uint32_t itemSize_ = 0; // asked from the element type when first needed
    std::uint32_t capacity_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t initialCapacity_;
    std::uint32_t growthStep_;
    unsigned char* items_ = nullptr;
};

/// An `ItemArray` of a trivially copyable `T`, copied by value.
template <class T> class TypedItemArray : public ItemArray {
    static_assert(std::is_trivially_copyable_v<T>, "items are moved with memmove");

public:
    using ItemArray::ItemArray;
    ~TypedItemArray() override { clear(); }

    std::uint32_t itemSize() const override { return sizeof(T); }
    bool copyItem(void* slot, const void* item) const override {
        new (slot) T(*static_cast<const T*>(item));
        return true;
    }

    /// Appends a copy of `value`; false when the array cannot grow.
    bool append(const T& value) {
        void* slot = reserveSlot();
        if (slot)
            new (slot) T(value);
        return slot != nullptr;
    }
    T& operator[](std::uint32_t index) { return *static_cast<T*>(at(index)); }
    const T& operator[](std::uint32_t index) const { return *static_cast<const T*>(at(index)); }
    /// The items as one contiguous range, valid until the array next grows, shrinks or moves items.
    std::span<T> items() { return {static_cast<T*>(at(0)), count()}; }
    std::span<const T> items() const { return {static_cast<const T*>(at(0)), count()}; }
};

/// An `ItemArray` of holds on objects owned elsewhere in memory (`Owned`, counted references):
/// each is moved in and destroyed with its item. A hold is a pointer at heart, so moving its bytes
/// moves it.
template <class T> class HoldItemArray : public ItemArray {
public:
    using ItemArray::ItemArray;
    ~HoldItemArray() override { clear(); }

    std::uint32_t itemSize() const override { return sizeof(T); }
    void destroyItem(void* item) const override { static_cast<T*>(item)->~T(); }

    /// Takes `value` over; false when the array cannot grow (`value` then keeps its hold).
    bool append(T&& value) {
        void* slot = reserveSlot();
        if (slot)
            new (slot) T(std::move(value));
        return slot != nullptr;
    }
    const T& operator[](std::uint32_t index) const { return *static_cast<const T*>(at(index)); }
    const T& last() const { return (*this)[static_cast<std::uint32_t>(count() - 1)]; }
};

} // namespace znl
