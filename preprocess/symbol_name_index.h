// The symbol table's index by name: for each name, its definitions in recording order.
#pragma once

#include "preprocess/record_arena.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace znl {

struct SYMBOL;

/// The definitions of one name in recording order; an `#undef` looks only from `firstOpen`,
/// before which every definition has ended.
struct DefinitionsOfName {
    explicit DefinitionsOfName(RecordArena& arena, std::string_view name)
        : name(name), definitions(ArenaAllocator<SYMBOL*>(arena)) {}

    /// Stored right after the record.
    std::string_view name;
    std::vector<SYMBOL*, ArenaAllocator<SYMBOL*>> definitions;
    std::uint32_t firstOpen = 0;
};

/// Finds the definitions of a name in one probe of an open-addressed array of slots, each the hash
/// of a name and its record, instead of a walk over linked nodes: a run that defines and undefines
/// tens of thousands of macros looks a name up at every directive. Records, with their names, and
/// the slots live in the arena of the table; a record is never removed (one left without
/// definitions answers as no record does).
class SymbolNameIndex {
public:
    explicit SymbolNameIndex(RecordArena& arena) : arena_(arena) {}
    SymbolNameIndex(const SymbolNameIndex&) = delete;
    SymbolNameIndex& operator=(const SymbolNameIndex&) = delete;

    /// The record of `name`, or null.
    DefinitionsOfName* find(std::string_view name) const;
    /// The record of `name`, made (empty) when there is none; throws `std::bad_alloc` when memory
    /// is exhausted, leaving the index as it was.
    DefinitionsOfName& findOrAdd(std::string_view name);

private:
    struct Slot {
        std::size_t hash;
        DefinitionsOfName* record; ///< null: free
    };
    /// The slot of `name`: its own, or the free one where it would go.
    Slot& slotOf(std::string_view name, std::size_t hash) const;
    /// Doubles the slots; throws `std::bad_alloc`, leaving them as they were.
    void grow();

    RecordArena& arena_;
    Slot* slots_ = nullptr;
    std::size_t capacity_ = 0; ///< a power of two, or 0
    std::size_t count_ = 0;
};

} // namespace znl
