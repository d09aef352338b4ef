// Probing, adding and growing the index by name.
#include "preprocess/symbol_name_index.h"

#include <cstring>
#include <functional>
#include <new>

namespace znl {

namespace {

// Keeps an open-addressed hash table from a name to one arena-allocated record that gathers its
// definitions. Lookup and insertion share slotOf, which stops at the name's own slot or at a free
// one, so insertion just fills what the search returned. Growth comes before a name is added,
// which keeps a free slot to end each probe.
constexpr std::size_t kFirstCapacity = 64;

std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

} // namespace

SymbolNameIndex::Slot& SymbolNameIndex::slotOf(std::string_view name, std::size_t hash) const {
    // Needs a power-of-two capacity and a free slot, or the search for a new name would not end.
    // With 64 slots the mask is 63: hash 200 starts at slot 8, and slot 63 wraps to 0.
    const std::size_t mask = capacity_ - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (!slot.record || (slot.hash == hash && slot.record->name == name))
            return slot;
    }
}

DefinitionsOfName* SymbolNameIndex::find(std::string_view name) const {
    return capacity_ == 0 ? nullptr : slotOf(name, hashOf(name)).record;
}

DefinitionsOfName& SymbolNameIndex::findOrAdd(std::string_view name) {
    const std::size_t hash = hashOf(name);
    if (capacity_ != 0)
        if (DefinitionsOfName* known = slotOf(name, hash).record)
            return *known;
    // At most three slots in four in use: a probe still ends within a cache line or two.
    if (4 * (count_ + 1) > 3 * capacity_)
        grow();
    void* place = arena_.allocate(sizeof(DefinitionsOfName) + name.size() + 1, alignof(DefinitionsOfName));
    if (!place)
        throw std::bad_alloc();
    char* text = static_cast<char*>(place) + sizeof(DefinitionsOfName);
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    auto* record = new (place) DefinitionsOfName(arena_, std::string_view(text, name.size()));
    // Searched again because grow may have moved the slots; filled last, so a throw above adds no
    // entry.
    slotOf(name, hash) = Slot{hash, record};
    ++count_;
    return *record;
}

void SymbolNameIndex::grow() {
    const std::size_t capacity = capacity_ == 0 ? kFirstCapacity : 2 * capacity_;
    if (capacity > static_cast<std::size_t>(-1) / sizeof(Slot))
        throw std::bad_alloc();
    auto* slots = static_cast<Slot*>(arena_.allocate(capacity * sizeof(Slot), alignof(Slot)));
    if (!slots)
        throw std::bad_alloc();
    for (std::size_t k = 0; k < capacity; ++k)
        slots[k] = Slot{0, nullptr};
    Slot* old = slots_;
    const std::size_t oldCapacity = capacity_;
    slots_ = slots;
    capacity_ = capacity;
    // Runs after the members are switched, because slotOf probes the new array; the stored hashes
    // spare rehashing.
    for (std::size_t k = 0; k < oldCapacity; ++k)
        if (old[k].record)
            slotOf(old[k].record->name, old[k].hash) = old[k];
    arena_.giveBack(old, oldCapacity * sizeof(Slot));
}

} // namespace znl
