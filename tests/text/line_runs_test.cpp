// Finding the run that holds a line, against a walk over every run.
#include "text/line_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace znl {
namespace {

struct LineRun {
    std::uint32_t first;
    std::uint32_t count;
};

std::size_t firstEndingAfter(const std::vector<LineRun>& runs, unsigned line) {
    return firstRunEndingAfter(std::span<const LineRun>(runs), line, &LineRun::first, &LineRun::count);
}

const LineRun* holding(const std::vector<LineRun>& runs, unsigned line) {
    return runHolding(std::span<const LineRun>(runs), line, &LineRun::first, &LineRun::count);
}

TEST(LineRuns, FindsTheFirstRunEndingAfterALine) {
    // Neighbours that share a line, as outermost blocks do at "} else {", and a gap.
    const std::vector<LineRun> runs = {{2, 3}, {4, 2}, {9, 1}, {65535, 1}};
    const struct {
        unsigned line;
        std::size_t first;
        int holder; ///< index of the run holding the line, or -1
    } cases[] = {
        {0, 0, -1}, {1, 0, -1}, {2, 0, 0}, {4, 0, 0}, {5, 1, 1}, {6, 2, -1},
        {8, 2, -1}, {9, 2, 2},  {10, 3, -1}, {65535, 3, 3}, {65536, 4, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstEndingAfter(runs, c.line), c.first) << "line " << c.line;
        const LineRun* found = holding(runs, c.line);
        EXPECT_EQ(found ? found - runs.data() : -1, c.holder) << "line " << c.line;
    }
    EXPECT_EQ(firstEndingAfter({}, 1), 0u);
    EXPECT_EQ(holding({}, 1), nullptr);
}

TEST(LineRuns, AgreesWithAWalkOverEveryRunOnRandomLists) {
    std::mt19937 random(2718);
    for (int round = 0; round < 2000; ++round) {
        std::vector<LineRun> runs;
        unsigned line = 1 + random() % 3;
        for (int n = random() % 8; n > 0; --n) {
            const unsigned count = 1 + random() % 4;
            runs.push_back({static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(count)});
            // The next run starts on this one's last line, right after it or after a gap.
            line += count - 1 + random() % 3;
        }
        for (unsigned probe = 0; probe <= line + 1; ++probe) {
            const LineRun* expected = nullptr;
            for (const LineRun& run : runs)
                if (run.first <= probe && probe < run.first + unsigned{run.count}) {
                    expected = &run;
                    break;
                }
            ASSERT_EQ(holding(runs, probe), expected) << "round " << round << " line " << probe;
        }
    }
}

} // namespace
} // namespace znl
