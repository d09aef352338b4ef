// Top-level lines of positions relative to the include path of a table's document.
#include "preprocess/position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace znl {
namespace {

ChainRef chainOf(const std::vector<std::uint32_t>& values) {
    return chainSnapshot(values.data(), static_cast<std::uint32_t>(values.size()));
}

TEST(Position, TopLevelLineRelativeToTheDocumentsIncludePath) {
    struct Case {
        std::vector<std::uint32_t> context; ///< include path of the document
        std::vector<std::uint32_t> lineChain;
        std::uint32_t line;
        PositionKind kind;
        std::uint32_t topLevel;
    };
    const PositionKind definition = PositionKind::Definition, undefinition = PositionKind::Undefinition;
    const Case cases[] = {
        // A run's own table: the document is the top-level file.
        {{}, {}, 0, definition, 0},
        {{}, {}, 7, definition, 7},
        {{}, {10}, 3, definition, 10},
        {{}, {10, 5}, 1, definition, 10},
        {{}, {}, 0, undefinition, 0},
        {{}, {20, 4}, 2, undefinition, 20},
        // The document b.h included at a.h 5, a.h at main.c 10.
        {{10, 5}, {}, 4, definition, 0},      // main.c before the include
        {{10, 5}, {10}, 3, definition, 0},    // a.h before the include of b.h
        {{10, 5}, {10, 5}, 2, definition, 2}, // b.h itself
        {{10, 5}, {10, 5, 8}, 1, definition, 8}, // a file b.h includes at its line 8
        {{10, 5}, {}, 10, definition, 0},     // main.c's include of a.h: a proper prefix
        {{10, 5}, {}, 10, undefinition, 0},
        {{10, 5}, {10, 5}, 0, definition, 0}, // line 0 is always before the document
        {{10, 5}, {10}, 4, undefinition, 0},
        {{10, 5}, {10, 5}, 6, undefinition, 6},
        {{10, 5}, {10}, 7, undefinition, kLineOutsideDocument}, // a.h after the include of b.h
        {{10, 5}, {}, 20, undefinition, kLineOutsideDocument},
        {{10, 5}, {30}, 1, undefinition, kLineOutsideDocument},
    };
    for (const Case& c : cases) {
        const ChainRef context = chainOf(c.context);
        POSITION position;
        position.set(chainOf(c.lineChain), c.line, nullptr);
        EXPECT_EQ(topLevelLine(position, c.kind, *context), c.topLevel)
            << "context of " << c.context.size() << ", chain of " << c.lineChain.size() << ", line " << c.line;
    }
}

TEST(Position, ChainsAreSharedSnapshots) {
    std::uint32_t values[] = {10, 5};
    const ChainRef chain = chainSnapshot(values, 2);
    ASSERT_NE(chain, nullptr);
    values[1] = 6;
    EXPECT_EQ((*chain)[1], 5u) << "a copy of the values as they were";
    {
        POSITION first, second;
        first.set(chain, 1, chain);
        second.set(chain, 2, nullptr);
        EXPECT_EQ(chain->references, 4u);
        EXPECT_EQ(first.sequenceLength(), 3u);
        EXPECT_EQ(first.sequenceAt(1), 5u);
        EXPECT_EQ(first.sequenceAt(2), 1u);
    }
    EXPECT_EQ(chain->references, 1u);
    const ChainRef longer = extendedChain(*chain, 8);
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(longer->count, 3u);
    EXPECT_EQ((*longer)[2], 8u);
    EXPECT_EQ(chainSnapshot(nullptr, 0), emptyChain());
    EXPECT_EQ(emptyChain()->count, 0u) << "the empty chain is never freed";
}

} // namespace
} // namespace znl
