// Appending to a bucket and comparing names in it.
#include "preprocess/symbol_bucket.h"

#include "platform/core/memory.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace znl {

// Keeps symbol references and their name hashes in two parallel arrays, where index i in one
// belongs to index i in the other. `append` shares the symbol and grows both arrays through
// `resize`, which `shrink` also uses to cut them to the entries in use.
std::uint32_t SymbolBucket::nameHash(const char* name) {
    std::uint32_t hash = 2166136261u;
    for (; *name; ++name)
        hash = (hash ^ static_cast<unsigned char>(*name)) * 16777619u;
    return hash;
}

SymbolBucket::~SymbolBucket() {
    for (std::uint32_t i = 0; i < count_; ++i)
        entries_[i].~SymbolRef();
    release(entries_);
    release(hashes_);
}

bool SymbolBucket::resize(std::uint32_t capacity) {
    // Each array is replaced only once both have their room, so a failure changes nothing.
    auto* entries = static_cast<SymbolRef*>(allocate(std::size_t{capacity} * sizeof(SymbolRef)));
    auto* hashes = static_cast<std::uint32_t*>(allocate(std::size_t{capacity} * sizeof(std::uint32_t)));
    if (!entries || !hashes) {
        release(entries);
        release(hashes);
        return false;
    }
    // The new room is raw memory, so each hold is constructed there by moving, and the emptied one
    // is destroyed before its array is released.
    for (std::uint32_t i = 0; i < count_; ++i) {
        new (&entries[i]) SymbolRef(std::move(entries_[i]));
        entries_[i].~SymbolRef();
    }
    if (count_ > 0)
        std::memcpy(hashes, hashes_, std::size_t{count_} * sizeof(std::uint32_t));
    release(entries_);
    release(hashes_);
    entries_ = entries;
    hashes_ = hashes;
    capacity_ = capacity;
    return true;
}

bool SymbolBucket::append(SYMBOL* symbol, std::uint32_t hash) {
    // Room grows from 0 to 16, then by half: 24, 36, 54.
    if (count_ == capacity_ && (count_ == UINT32_MAX || !resize(count_ < 16 ? 16 : count_ + count_ / 2)))
        return false;
    new (&entries_[count_]) SymbolRef(SymbolRef::share(symbol));
    hashes_[count_] = hash;
    ++count_;
    return true;
}

// Different names can share a hash, so equal hashes still need this comparison.
bool SymbolBucket::isNamed(const SYMBOL& symbol, const char* name) { return std::strcmp(symbol.name, name) == 0; }

void SymbolBucket::shrink() {
    // Without entries both arrays go, and the next `append` starts again with 16.
    if (count_ == 0) {
        release(entries_);
        release(hashes_);
        entries_ = nullptr;
        hashes_ = nullptr;
        capacity_ = 0;
    } else if (count_ < capacity_) {
        resize(count_); // keeps the larger room when memory is short
    }
}

} // namespace znl
