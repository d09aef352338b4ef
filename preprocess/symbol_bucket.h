// One bucket of the symbol table: its entries in recording order, searched by name.
#pragma once

#include "preprocess/symbol.h"

#include <cstdint>

namespace znl {

/// The entries of one bucket, each a reference to a symbol, in the order they were recorded.
///
/// Beside each entry the bucket keeps a 32-bit hash of its name, so that a lookup touches only the
/// symbols whose hash agrees: the table's own bucket hash looks at three characters only and
/// leaves long buckets where names share them.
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

    /// The hash kept beside each entry (FNV-1a over the whole name).
    static std::uint32_t nameHash(const char* name);

    std::uint32_t count() const { return count_; }
    /// Precondition: index < count().
    SYMBOL* operator[](std::uint32_t index) const { return entries_[index].get(); }

    /// Appends an entry for `symbol`, taking a reference; false when the bucket cannot grow.
    bool append(SYMBOL* symbol, std::uint32_t hash);

    /// The most recent entry named `name` (whose hash is `hash`) for which `accept(symbol)` holds.
    template <class Accept> SYMBOL* latest(const char* name, std::uint32_t hash, Accept accept) const {
        for (std::uint32_t i = count_; i-- > 0;)
            if (hashes_[i] == hash && isNamed(*entries_[i], name) && accept(*entries_[i]))
                return entries_[i].get();
        return nullptr;
    }
    /// The earliest such entry.
    template <class Accept> SYMBOL* earliest(const char* name, std::uint32_t hash, Accept accept) const {
        for (std::uint32_t i = 0; i < count_; ++i)
            if (hashes_[i] == hash && isNamed(*entries_[i], name) && accept(*entries_[i]))
                return entries_[i].get();
        return nullptr;
    }

    /// Copies the entries for which `keep(symbol)` holds from `other`, in order; false when the
    /// bucket cannot grow.
    template <class Keep> bool appendFrom(const SymbolBucket& other, Keep keep) {
        for (std::uint32_t i = 0; i < other.count_; ++i)
            if (keep(*other.entries_[i]) && !append(other.entries_[i].get(), other.hashes_[i]))
                return false;
        return true;
    }

    /// Gives back the spare room.
    void shrink();

private:
    static bool isNamed(const SYMBOL& symbol, const char* name);
    /// Room for `capacity` entries; false, with the bucket as it was, when memory is exhausted.
    bool resize(std::uint32_t capacity);

    /// Holds made in place in memory of `allocate`.
    SymbolRef* entries_ = nullptr;
    std::uint32_t* hashes_ = nullptr;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 0;
};

} // namespace znl
