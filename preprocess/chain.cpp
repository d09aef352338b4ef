// Making, sharing and freeing chains.
#include "preprocess/chain.h"

#include "platform/core/memory.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace znl {

namespace {
// Its count stays 0 and its references are never counted, so it can be shared by every table.
CHAIN theEmptyChain{0, 0};

/// An uninitialised chain of `count` (at least 1) values, with one reference, or null.
CHAIN* allocateChain(std::uint32_t count) {
    void* place = allocate(sizeof(CHAIN) + std::size_t{count} * sizeof(std::uint32_t));
    return place ? new (place) CHAIN{1, count} : nullptr;
}

std::uint32_t* valuesOf(CHAIN* chain) { return reinterpret_cast<std::uint32_t*>(chain + 1); }
} // namespace

void retainReference(const CHAIN* chain) {
    if (chain != &theEmptyChain)
        ++chain->references;
}

void releaseReference(const CHAIN* chain) {
    if (chain != &theEmptyChain && --chain->references == 0)
        release(const_cast<CHAIN*>(chain));
}

ChainRef emptyChain() { return ChainRef::adopt(&theEmptyChain); }

ChainRef chainSnapshot(const std::uint32_t* values, std::uint32_t count) {
    if (count == 0)
        return emptyChain();
    CHAIN* chain = allocateChain(count);
    if (chain)
        std::memcpy(valuesOf(chain), values, std::size_t{count} * sizeof(std::uint32_t));
    return ChainRef::adopt(chain);
}

ChainRef extendedChain(const CHAIN& prefix, std::uint32_t last) {
    if (prefix.count == UINT32_MAX)
        return nullptr;
    CHAIN* chain = allocateChain(static_cast<std::uint32_t>(prefix.count + 1));
    if (chain) {
        std::memcpy(valuesOf(chain), prefix.values(), std::size_t{prefix.count} * sizeof(std::uint32_t));
        valuesOf(chain)[prefix.count] = last;
    }
    return ChainRef::adopt(chain);
}

} // namespace znl
