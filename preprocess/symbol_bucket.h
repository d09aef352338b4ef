// One bucket of the symbol table: its entries in recording order.
#pragma once

#include "preprocess/symbol.h"

#include <cstdint>

namespace znl {

/// The entries of one bucket, each a reference to a symbol, in the order they were recorded. The
/// table walks them for its listing; its lookups go through its index by name.
///
/// A bucket grows with the input without the byte limit of an `ItemArray`: every include marker
/// and every definition of one name lands in the same bucket, and today's translation units
/// include headers thousands of times.
class SymbolBucket {
public:
    SymbolBucket() = default;
    ~SymbolBucket();
    SymbolBucket(const SymbolBucket&) = delete;
    SymbolBucket& operator=(const SymbolBucket&) = delete;

    std::uint32_t count() const { return count_; }
    /// Precondition: index < count().
    SYMBOL* operator[](std::uint32_t index) const { return entries_[index].get(); }

    /// Appends an entry for `symbol`, taking a reference; false when the bucket cannot grow.
    bool append(SYMBOL* symbol);

    /// Copies the entries for which `keep(symbol)` holds from `other`, in order; false when the
    /// bucket cannot grow.
    template <class Keep> bool appendFrom(const SymbolBucket& other, Keep keep) {
        for (std::uint32_t i = 0; i < other.count_; ++i)
            if (keep(*other.entries_[i]) && !append(other.entries_[i].get()))
                return false;
        return true;
    }

    /// Gives back the spare room.
    void shrink();

private:
    /// Room for `capacity` entries; false, with the bucket as it was, when memory is exhausted.
    bool resize(std::uint32_t capacity);

    /// Holds made in place in memory of `allocate`.
    SymbolRef* entries_ = nullptr;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 0;
};

} // namespace znl
