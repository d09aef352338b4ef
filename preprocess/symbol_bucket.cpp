// Appending to a bucket and giving back its room.
#include "preprocess/symbol_bucket.h"

#include "platform/core/memory.h"

#include <cstdint>
#include <new>
#include <utility>

namespace znl {

// Keeps counted holds in raw memory, so each is constructed in place and destroyed by hand before
// its block is released. Only the first count_ slots hold live objects; the rest, up to capacity_,
// are bare memory. Growing and trimming both move the holds to a new block through resize.
SymbolBucket::~SymbolBucket() {
    for (std::uint32_t i = 0; i < count_; ++i)
        entries_[i].~SymbolRef();
    release(entries_);
}

bool SymbolBucket::resize(std::uint32_t capacity) {
    auto* entries = static_cast<SymbolRef*>(allocate(std::size_t{capacity} * sizeof(SymbolRef)));
    if (!entries)
        return false;
    for (std::uint32_t i = 0; i < count_; ++i) {
        new (&entries[i]) SymbolRef(std::move(entries_[i]));
        entries_[i].~SymbolRef();
    }
    release(entries_);
    entries_ = entries;
    capacity_ = capacity;
    return true;
}

bool SymbolBucket::append(SYMBOL* symbol) {
    // From empty the room goes 16, 24, 36, so few appends move the entries.
    if (count_ == capacity_ && (count_ == UINT32_MAX || !resize(count_ < 16 ? 16 : count_ + count_ / 2)))
        return false;
    new (&entries_[count_]) SymbolRef(SymbolRef::share(symbol));
    ++count_;
    return true;
}

void SymbolBucket::shrink() {
    // With count_ and capacity_ both 0, the next append allocates afresh.
    if (count_ == 0) {
        release(entries_);
        entries_ = nullptr;
        capacity_ = 0;
    } else if (count_ < capacity_) {
        resize(count_); // keeps the larger room when memory is short
    }
}

} // namespace znl
