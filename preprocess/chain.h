// Shared, reference-counted snapshots of 16-bit values: the include paths of recorded positions.
#pragma once

#include "platform/core/counted_ref.h"

#include <cstdint>

namespace znl {

/// An array of 16-bit values that never changes once made and is shared by every holder.
///
/// Recording a position therefore costs a reference, not a copy of the include path. Every holder
/// keeps its reference in a `ChainRef`; the last one frees the chain. The one empty chain of the
/// process stands for "no include path"; it is never freed.
struct CHAIN {
    /// 32 bits: every definition of a large file holds the same two chains. Counting does not
    /// change the values, so holders of a const chain count too.
    mutable std::uint32_t references;
    std::uint32_t count;

    /// The `count` values, stored right after this header.
    const std::uint32_t* values() const { return reinterpret_cast<const std::uint32_t*>(this + 1); }
    /// Precondition: k < count.
    std::uint32_t operator[](std::uint32_t k) const { return values()[k]; }
};

void retainReference(const CHAIN* chain);
void releaseReference(const CHAIN* chain);

using ChainRef = CountedRef<const CHAIN>;
/// The chains of the files being processed, one per file.
using ChainList = CountedRefList<const CHAIN>;

/// The empty chain of the process; never fails.
ChainRef emptyChain();
/// A chain holding a copy of the `count` values at `values` as they are now (the empty chain when
/// `count` is 0); null when memory is exhausted.
ChainRef chainSnapshot(const std::uint32_t* values, std::uint32_t count);
/// A chain holding `prefix`'s values followed by `last`; null when memory is exhausted.
ChainRef extendedChain(const CHAIN& prefix, std::uint32_t last);

} // namespace znl
