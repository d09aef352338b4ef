// The visible map: building runs from line decisions, both mappings and the hidden test, and edits
// checked against a model that keeps one included flag per line.
#include "preprocess/visible_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace znl {
namespace {

/// Owns a map for one test.
struct MapHolder {
    Owned<VISIBLE_MAP> owned = VISIBLE_MAP::create();
    VISIBLE_MAP* map = owned.get();
};

/// Builds the map of a file whose logical lines are given as (included, physical lines) pairs.
void build(VISIBLE_MAP& map, const std::vector<std::pair<bool, std::uint32_t>>& logicalLines) {
    std::uint32_t total = 0;
    for (const auto& line : logicalLines)
        total = static_cast<std::uint32_t>(total + line.second);
    VisibleMapBuilder builder(map, total);
    std::uint32_t first = 1;
    for (const auto& [included, count] : logicalLines) {
        ASSERT_TRUE(builder.addLogicalLine(included, {first}, {static_cast<std::uint32_t>(first + count - 1)}));
        first = static_cast<std::uint32_t>(first + count);
    }
}

/// Checks every mapping of `map` against the included flags of real lines 1 … n (index 0 unused).
void expectMatches(const VISIBLE_MAP& map, const std::vector<bool>& included) {
    std::vector<std::uint32_t> visibleLines; // real line of each visible index
    for (std::uint32_t real = 1; real < included.size(); ++real)
        if (included[real])
            visibleLines.push_back(real);
    ASSERT_EQ(map.includedCount(), visibleLines.size());
    for (std::uint32_t v = 1; v <= visibleLines.size() + 1; ++v)
        ASSERT_EQ(map.realLine({v}).number, v <= visibleLines.size() ? visibleLines[v - 1] : 0) << "visible " << v;
    std::uint32_t seen = 0;
    for (std::uint32_t real = 1; real < included.size() + 2; ++real) {
        const bool in = real < included.size() && included[real];
        ASSERT_EQ(map.isHidden({real}), !in) << "real " << real;
        // A hidden line maps to the next included line, a line after the last one to the last.
        const std::uint32_t expected = in ? seen + 1 : (seen < visibleLines.size() ? seen + 1 : seen);
        ASSERT_EQ(map.visibleIndex({real}).number, expected) << "real " << real;
        if (in)
            ++seen;
    }
}

TEST(VisibleMap, BuildsRunsFromLogicalLines) {
    MapHolder holder;
    // Lines 1-2 included, 3-5 excluded (a logical line of two and one of one), 6-8 included with a
    // three-line logical line that reaches the end of the file.
    build(*holder.map, {{true, 1}, {true, 1}, {false, 2}, {false, 1}, {true, 3}});
    ASSERT_EQ(holder.map->runCount(), 2u);
    EXPECT_EQ(holder.map->run(0).visibleFirst, 1);
    EXPECT_EQ(holder.map->run(0).realFirst, 1);
    EXPECT_EQ(holder.map->run(0).count, 2);
    EXPECT_EQ(holder.map->run(1).visibleFirst, 3);
    EXPECT_EQ(holder.map->run(1).realFirst, 6);
    EXPECT_EQ(holder.map->run(1).count, 3);
    EXPECT_EQ(holder.map->lastVisible().number, 5);
    EXPECT_EQ(holder.map->lastReal().number, 8);
    EXPECT_EQ(holder.map->realLine({3}).number, 6);
    EXPECT_EQ(holder.map->visibleIndex({4}).number, 3);
    expectMatches(*holder.map, {false, true, true, false, false, false, true, true, true});
}

TEST(VisibleMap, AFileWithoutIncludedLinesHasNoRuns) {
    MapHolder holder;
    build(*holder.map, {{false, 3}});
    EXPECT_EQ(holder.map->runCount(), 0u);
    EXPECT_EQ(holder.map->realLine({1}).number, 0);
    EXPECT_EQ(holder.map->visibleIndex({2}).number, 0);
    EXPECT_TRUE(holder.map->isHidden({1}));
}

TEST(VisibleMap, DeletingAHiddenLineKeepsLaterIndexesAndAnIncludedOneMovesThem) {
    MapHolder holder;
    build(*holder.map, {{true, 2}, {false, 3}, {true, 3}});
    holder.map->adjust({4}, -1);
    EXPECT_EQ(holder.map->run(1).visibleFirst, 3);
    EXPECT_EQ(holder.map->run(1).realFirst, 5);
    holder.map->adjust({1}, -1);
    EXPECT_EQ(holder.map->run(1).visibleFirst, 2);
    EXPECT_EQ(holder.map->run(1).realFirst, 4);
    expectMatches(*holder.map, {false, true, false, false, true, true, true});
}

TEST(VisibleMap, InsertedLinesJoinARunTheyTouchAndStayHiddenAmongHiddenLines) {
    MapHolder holder;
    build(*holder.map, {{true, 2}, {false, 3}, {true, 2}});
    holder.map->adjust({4}, +1); // among hidden lines: no visible index moves
    expectMatches(*holder.map, {false, true, true, false, false, false, false, true, true});
    holder.map->adjust({3}, +1); // right after the end of the first run
    expectMatches(*holder.map, {false, true, true, true, false, false, false, false, true, true});
    holder.map->adjust({9}, +1); // right before the first line of the second run
    expectMatches(*holder.map, {false, true, true, true, false, false, false, false, true, true, true});
}

TEST(VisibleMap, RandomEditsMatchTheModel) {
    std::mt19937 random(20240607);
    for (int round = 0; round < 200; ++round) {
        MapHolder holder;
        std::vector<std::pair<bool, std::uint32_t>> logicalLines;
        std::vector<bool> model{false};
        const int lines = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < lines; ++i) {
            const bool included = random() % 2 == 0;
            const auto count = static_cast<std::uint32_t>(1 + random() % 3);
            logicalLines.emplace_back(included, count);
            model.insert(model.end(), count, included);
        }
        build(*holder.map, logicalLines);
        expectMatches(*holder.map, model);
        for (int edit = 0; edit < 30 && model.size() > 1; ++edit) {
            const std::size_t size = model.size() - 1;
            if (random() % 2 == 0) {
                // The new line becomes line r; it is included when a neighbour before or after it was.
                const auto r = static_cast<std::uint32_t>(1 + random() % (size + 1));
                const bool joins = model[r - 1] || (r <= size && model[r]);
                holder.map->adjust({r}, +1);
                model.insert(model.begin() + r, joins);
            } else {
                const auto r = static_cast<std::uint32_t>(1 + random() % size);
                holder.map->adjust({r}, -1);
                model.erase(model.begin() + r);
            }
            SCOPED_TRACE(::testing::Message() << "round " << round << " edit " << edit);
            expectMatches(*holder.map, model);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

} // namespace
} // namespace znl
