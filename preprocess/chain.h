// Shared, reference-counted snapshots of 16-bit values: the include paths of recorded positions.
#pragma once

#include "platform/core/item_array.h"

#include <cstdint>

namespace znl {

/// An array of 16-bit values that never changes once made and is shared by every holder.
///
/// Recording a position therefore costs a reference, not a copy of the include path. Holders take
/// a reference with `retainChain` and give it back with `releaseChain`; the last release frees the
/// chain. The one empty chain of the process stands for "no include path"; it is never freed.
struct CHAIN {
    /// 32 bits: every definition of a large file holds the same two chains.
    std::uint32_t references;
    std::uint16_t count;

    /// The `count` values, stored right after this header.
    const std::uint16_t* values() const { return reinterpret_cast<const std::uint16_t*>(this + 1); }
    /// Precondition: k < count.
    std::uint16_t operator[](std::uint16_t k) const { return values()[k]; }
};

/// The empty chain of the process, with a reference for the caller; never fails.
CHAIN* emptyChain();
/// A chain holding a copy of `count` values, with one reference (the empty chain when `count` is
/// 0); null when memory is exhausted.
CHAIN* makeChain(const std::uint16_t* values, std::uint16_t count);
/// A chain holding `prefix`'s values followed by `last`, with one reference; null when memory is
/// exhausted.
CHAIN* makeChainAppending(const CHAIN& prefix, std::uint16_t last);
/// Takes one more reference to `chain` and returns it.
CHAIN* retainChain(CHAIN* chain);
/// Gives back one reference; null is fine.
void releaseChain(CHAIN* chain);

/// A list of chain references that it releases.
class ChainList : public TypedItemArray<CHAIN*> {
public:
    using TypedItemArray::TypedItemArray;
    ~ChainList() override { clear(); }
    void destroyItem(void* item) const override { releaseChain(*static_cast<CHAIN**>(item)); }
};

} // namespace znl
