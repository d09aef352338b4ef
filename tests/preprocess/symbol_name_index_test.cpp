// The index by name: every name found again across growth, absent names not found, and memory
// refused at a growth or a record leaving what was indexed as it was.
#include "preprocess/symbol_name_index.h"

#include "platform/core/memory.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace znl {
namespace {

SYMBOL* fakeSymbol(std::size_t k) { return reinterpret_cast<SYMBOL*>((k + 1) * 8); }

TEST(SymbolNameIndex, FindsEveryNameAgainAcrossGrowthAndNoOther) {
    RecordArena arena;
    SymbolNameIndex index(arena);
    EXPECT_EQ(index.find("A"), nullptr);
    constexpr std::size_t kNames = 50000;
    for (std::size_t k = 0; k < kNames; ++k) {
        const std::string name = "M" + std::to_string(k);
        DefinitionsOfName& record = index.findOrAdd(name);
        EXPECT_EQ(record.name, name);
        record.definitions.push_back(fakeSymbol(k));
    }
    // A name added again is the same record; "" is a name too.
    index.findOrAdd("M7").definitions.push_back(fakeSymbol(7));
    EXPECT_EQ(index.findOrAdd("").name, "");
    for (std::size_t k = 0; k < kNames; ++k) {
        const std::string name = "M" + std::to_string(k);
        const DefinitionsOfName* record = index.find(name);
        ASSERT_NE(record, nullptr) << name;
        ASSERT_EQ(record->definitions.size(), k == 7 ? 2u : 1u) << name;
        EXPECT_EQ(record->definitions[0], fakeSymbol(k)) << name;
        EXPECT_EQ(index.find("N" + std::to_string(k)), nullptr);
    }
    EXPECT_EQ(index.find("M"), nullptr);
    EXPECT_EQ(index.find("M50000"), nullptr);
    // The key is the index's own copy: the caller's text may go.
    std::string transient = "TRANSIENT";
    index.findOrAdd(transient);
    transient = "OVERWRITTEN";
    EXPECT_NE(index.find("TRANSIENT"), nullptr);
}

TEST(SymbolNameIndex, RefusedMemoryLeavesTheIndexAsItWas) {
    allocation_faults::Scope faults;
    RecordArena arena;
    SymbolNameIndex index(arena);
    std::size_t added = 0;
    std::size_t refusals = 0;
    // Every allocation of the arena fails once in turn: at a new chunk, at a record, at a growth.
    for (unsigned long request = 1; added < 5000; ++request) {
        allocation_faults::failRequest(request % 3 + 1);
        const std::string name = "N" + std::to_string(added);
        try {
            index.findOrAdd(name).definitions.push_back(fakeSymbol(added));
            ++added;
        } catch (const std::bad_alloc&) {
            ++refusals;
        }
        allocation_faults::disarm();
    }
    EXPECT_GT(refusals, 0u);
    for (std::size_t k = 0; k < added; ++k) {
        const DefinitionsOfName* record = index.find("N" + std::to_string(k));
        ASSERT_NE(record, nullptr) << k;
        ASSERT_FALSE(record->definitions.empty()) << k;
        EXPECT_EQ(record->definitions.back(), fakeSymbol(k)) << k;
    }
}

} // namespace
} // namespace znl
