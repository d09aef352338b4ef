// One bucket of the symbol table: its entries in recording order, searched by name.
#pragma once

#include "platform/core/item_array.h"
#include "preprocess/symbol.h"

#include <cstdint>

namespace znl {

/// The entries of one bucket, each a reference to a symbol, in the order they were recorded.
///
/// Beside each entry the bucket keeps a 32-bit hash of its name, so that a lookup touches only the
/// symbols whose hash agrees: the table's own bucket hash looks at three characters only and
/// leaves long buckets where names share them.
class SymbolBucket {
public:
    /// The hash kept beside each entry (FNV-1a over the whole name).
    static std::uint32_t nameHash(const char* name);

    std::uint16_t count() const { return entries_.count(); }
    /// Precondition: index < count().
    SYMBOL* operator[](std::uint16_t index) const { return entries_[index]; }

    /// Appends an entry for `symbol`, taking a reference; false when the bucket cannot grow.
    bool append(SYMBOL* symbol, std::uint32_t hash);

    /// The most recent entry named `name` (whose hash is `hash`) for which `accept(symbol)` holds.
    template <class Accept> SYMBOL* latest(const char* name, std::uint32_t hash, Accept accept) const {
        const std::uint32_t* hashes = hashValues();
        SYMBOL* const* entries = entryValues();
        for (std::uint16_t i = count(); i-- > 0;)
            if (hashes[i] == hash && isNamed(*entries[i], name) && accept(*entries[i]))
                return entries[i];
        return nullptr;
    }
    /// The earliest such entry.
    template <class Accept> SYMBOL* earliest(const char* name, std::uint32_t hash, Accept accept) const {
        const std::uint32_t* hashes = hashValues();
        SYMBOL* const* entries = entryValues();
        for (std::uint16_t i = 0; i < count(); ++i)
            if (hashes[i] == hash && isNamed(*entries[i], name) && accept(*entries[i]))
                return entries[i];
        return nullptr;
    }

    /// Copies the entries for which `keep(symbol)` holds from `other`, in order; false when the
    /// bucket cannot grow.
    template <class Keep> bool appendFrom(const SymbolBucket& other, Keep keep) {
        for (std::uint16_t i = 0; i < other.count(); ++i)
            if (keep(*other.entries_[i]) && !append(other.entries_[i], other.hashes_[i]))
                return false;
        return true;
    }

    /// Gives back the spare room.
    void shrink();

private:
    static bool isNamed(const SYMBOL& symbol, const char* name);
    // The walks read the items in place: `ItemArray::at` is a call into the platform library for
    // every item, which costs more than the comparison itself.
    const std::uint32_t* hashValues() const { return static_cast<const std::uint32_t*>(hashes_.at(0)); }
    SYMBOL* const* entryValues() const { return static_cast<SYMBOL* const*>(entries_.at(0)); }

    SymbolList entries_{25, 50};
    TypedItemArray<std::uint32_t> hashes_{25, 50};
};

} // namespace znl
