// A fixed number of slots keyed by hash, each holding one entry built in place on a miss.
#pragma once

#include "platform/core/memory.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace znl {

/// A direct-mapped cache: the entry for key k lives in slot hash(k) mod the slot count, and a
/// look-up that finds its slot empty or holding another key frees that entry and builds the wanted
/// one in its place. Nothing is allocated until the first look-up.
///
/// Each slot holds an element of `elementSize` raw bytes, aligned like `std::max_align_t`; what
/// the bytes mean is up to `Operations`, an object with:
///
///     std::uint32_t hash(const Key&) const;
///     bool equal(const Key&, const Key&) const;
///     bool build(void* element, const Key&, Args...);  // false: nothing was left to free
///     void free(void* element);                          // undoes a successful build
///
/// `Args` are whatever `lookup` is given after the key, so the source an element is built from is
/// passed with each look-up rather than kept (and left dangling) in the cache. `Key` is a plain
/// value: trivially copyable and default-constructible.
///
/// A cache whose elements vary in size from one use to the next (the nesting cells of a line, one
/// per nesting depth of the document) sets the new size with `setElementSize`.
template <class Key, class Operations> class DirectMappedCache {
    static_assert(std::is_trivially_copyable_v<Key>, "keys are copied into raw slots");

public:
    /// `slotCount` of 0 or an `elementSize` of 0 make every look-up fail.
    DirectMappedCache(std::uint32_t slotCount, std::size_t elementSize, Operations operations = Operations())
        : operations_(std::move(operations)), slotCount_(slotCount), elementSize_(elementSize) {}
    ~DirectMappedCache() { releaseStorage(); }
    DirectMappedCache(const DirectMappedCache&) = delete;
    DirectMappedCache& operator=(const DirectMappedCache&) = delete;

    /// The element for `key`, built with `buildArgs` unless its slot already holds it. It stays
    /// where it is until a look-up of another key that maps to the same slot, `clear`,
    /// `setElementSize` or the cache's end.
    ///
    /// Null when the slots cannot be allocated (the next look-up tries again), when the element
    /// size or slot count is 0, or when the build fails; the slot is empty afterwards.
    template <class... Args> void* lookup(const Key& key, Args&&... buildArgs) {
        if (!storage_ && !allocateStorage())
            return nullptr;
        Slot& slot = slotAt(operations_.hash(key) % slotCount_);
        void* element = elementOf(slot);
        if (slot.valid) {
            if (operations_.equal(slot.key, key))
                return element;
            slot.valid = false;
            operations_.free(element);
        }
        if (!operations_.build(element, key, std::forward<Args>(buildArgs)...))
            return nullptr;
        slot.key = key;
        slot.valid = true;
        return element;
    }

    /// Frees every entry; the slots stay allocated for the next look-ups.
    void clear() {
        if (!storage_)
            return;
        for (std::uint32_t i = 0; i < slotCount_; ++i) {
            Slot& slot = slotAt(i);
            if (slot.valid) {
                slot.valid = false;
                operations_.free(elementOf(slot));
            }
        }
    }

    /// Frees every entry and the slots; the next look-up allocates slots of the new size.
    void setElementSize(std::size_t elementSize) {
        releaseStorage();
        elementSize_ = elementSize;
    }

    std::uint32_t slotCount() const { return slotCount_; }
    std::size_t elementSize() const { return elementSize_; }
    /// Whether the slots have been allocated (by the first successful look-up).
    bool allocated() const { return storage_ != nullptr; }
    Operations& operations() { return operations_; }

private:
    struct Slot {
        bool valid;
        Key key;
    };
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);
    static constexpr std::size_t roundUp(std::size_t n) { return (n + kAlignment - 1) / kAlignment * kAlignment; }
    static constexpr std::size_t kElementOffset = roundUp(sizeof(Slot));

    std::size_t stride() const { return roundUp(kElementOffset + elementSize_); }
    Slot& slotAt(std::uint32_t index) {
        return *std::launder(reinterpret_cast<Slot*>(storage_ + std::size_t{index} * stride()));
    }
    static void* elementOf(Slot& slot) { return reinterpret_cast<unsigned char*>(&slot) + kElementOffset; }

    bool allocateStorage() {
        // An element size near SIZE_MAX would wrap the size of the block.
        const std::size_t limit = static_cast<std::size_t>(-1) / 2;
        if (slotCount_ == 0 || elementSize_ == 0 || elementSize_ > limit / slotCount_ - kElementOffset - kAlignment)
            return false;
        storage_ = static_cast<unsigned char*>(allocate(std::size_t{slotCount_} * stride()));
        if (!storage_)
            return false;
        for (std::uint32_t i = 0; i < slotCount_; ++i)
            new (storage_ + std::size_t{i} * stride()) Slot{false, Key{}};
        return true;
    }

    void releaseStorage() {
        clear();
        release(storage_);
        storage_ = nullptr;
    }

    Operations operations_;
    std::uint32_t slotCount_;
    std::size_t elementSize_;
    unsigned char* storage_ = nullptr;
};

} // namespace znl
