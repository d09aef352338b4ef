// The history of a search bar field: most recent first, each text once, at most twenty.
#include "viewer/search/search_history.h"

#include <gtest/gtest.h>

namespace znl {
namespace {

TEST(SearchHistoryTest, KeepsEachTextOnceMostRecentFirstAndDropsTheOldest) {
    SearchHistory history;
    history.add("a");
    history.add("b");
    history.add("a");
    history.add("");
    EXPECT_EQ(history.entries(), (std::vector<std::string>{"a", "b"}));
    for (int k = 0; k < 25; ++k)
        history.add("t" + std::to_string(k));
    ASSERT_EQ(history.entries().size(), 20u);
    EXPECT_EQ(history.entries().front(), "t24");
    EXPECT_EQ(history.entries().back(), "t5");
}

TEST(SearchHistoryTest, BrowsesOlderAndNewerAndStopsAtBothEnds) {
    SearchHistory history;
    history.add("old");
    history.add("new");
    EXPECT_FALSE(history.newer()); // not browsing yet
    EXPECT_EQ(history.older(), "new");
    EXPECT_EQ(history.older(), "old");
    EXPECT_FALSE(history.older());
    EXPECT_EQ(history.newer(), "new");
    EXPECT_FALSE(history.newer());
    history.add("newest");
    EXPECT_EQ(history.browseIndex(), -1);
    EXPECT_EQ(history.older(), "newest");
}

} // namespace
} // namespace znl
