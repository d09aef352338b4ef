// Tests of the line store: block sizing and growth, editing against a plain model, fetching,
// measuring, the line limit and out-of-memory behaviour.
#include "text/line_store.h"

#include "platform/core/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace znl {
namespace {

// 65280 bytes, as the largest blocks in BlockSizeFollowsTheHint show. A block's text area passes
// it just for the sake of a long line.
constexpr std::uint32_t kLimit = LINE_STORE::kBlockTextLimit;

using Store = Owned<LINE_STORE>;

Store load(const std::vector<std::string>& lines, std::uint32_t sizeHint) {
    Store store(LINE_STORE::create(sizeHint));
    if (store) {
        // Lines go in by append, so line n of the store is lines[n - 1] and blocks fill one after
        // the other. The hint sets the size of the first block.
        for (const std::string& line : lines)
            EXPECT_TRUE(store->append(line.c_str()));
    }
    return store;
}

// The blocks come in list order, which is not line order: fetching a line moves its block to the
// front.
std::vector<const LINES_BUFFER*> blocksOf(const LINE_STORE& store) {
    std::vector<const LINES_BUFFER*> blocks;
    for (const LINES_BUFFER* block = store.head; block; block = block->next)
        blocks.push_back(block);
    return blocks;
}

// The bytes up to and including the last line's terminator. For "ab" and "c" the last offset is 3,
// so the result is 3 + 1 + 1 = 5. This relies on the lines lying packed in order, and on a block
// with lines having its text.
std::uint32_t usedBytes(const LINES_BUFFER& block) {
    if (block.lineCount == 0)
        return 0;
    const std::uint32_t last = block.lineTable[block.lineCount - 1];
    return last + static_cast<std::uint32_t>(std::strlen(block.text + last)) + 1;
}

// Walks the list without asking the store, so that looking up a block does not move it to the
// front as a fetch would. An empty block never matches, since its range has no line.
const LINES_BUFFER* blockHolding(const LINE_STORE& store, std::uint32_t n) {
    for (const LINES_BUFFER* block : blocksOf(store))
        if (n >= block->firstLine && n < block->firstLine + block->lineCount)
            return block;
    return nullptr;
}

/// The invariants of the block list: nonempty ranges cover 1..count without overlap, an empty
/// block stands at the start of a nonempty one or after the last line, nothing is left locked, and
/// (with `offsets`) every usable block's lines lie packed from offset 0 within its areas.
::testing::AssertionResult consistent(const LINE_STORE& store, bool offsets) {
    // Keyed by first line, because the list order says nothing about line order and the ranges are
    // checked in ascending order below.
    std::map<std::uint32_t, const LINES_BUFFER*> byFirstLine;
    std::vector<std::uint32_t> emptyAt;
    std::uint32_t lines = 0;
    for (const LINES_BUFFER* block : blocksOf(store)) {
        if (block->locked)
            return ::testing::AssertionFailure() << "block at " << block->firstLine << " left locked";
        if (block->unusable != (block->text == nullptr))
            return ::testing::AssertionFailure() << "unusable flag and storage disagree";
        lines += block->lineCount;
        // Empty blocks are set aside: one may start at the same line as a nonempty block, which
        // the duplicate check below would reject.
        if (block->lineCount == 0) {
            emptyAt.push_back(block->firstLine);
            continue;
        }
        if (!byFirstLine.emplace(block->firstLine, block).second)
            return ::testing::AssertionFailure() << "two blocks start at " << block->firstLine;
        if (offsets && !block->unusable) {
            // Past the limit only for a long line: alone, or with the one line inserted beside it
            // since (a block of one line cannot split).
            if (block->lineCount > block->lineCapacity || (block->textSize > kLimit && block->lineCount > 2))
                return ::testing::AssertionFailure() << "block at " << block->firstLine << " overfull";
            // Each offset must equal the total length of the lines before it, terminators
            // included. For "a" and "bc" the offsets are 0 and 2, and the used text ends at 5.
            std::uint32_t expected = 0;
            for (std::uint32_t k = 0; k < block->lineCount; ++k) {
                if (block->lineTable[k] != expected)
                    return ::testing::AssertionFailure() << "offset gap in block at " << block->firstLine;
                expected += static_cast<std::uint32_t>(std::strlen(block->text + expected)) + 1;
                if (expected > block->textSize)
                    return ::testing::AssertionFailure() << "line past the text area at " << block->firstLine;
            }
        }
    }
    if (lines != store.count())
        return ::testing::AssertionFailure() << "count " << store.count() << " but blocks hold " << lines;
    std::uint32_t next = 1;
    for (const auto& [first, block] : byFirstLine) {
        if (first != next)
            return ::testing::AssertionFailure() << "block starts at " << first << ", expected " << next;
        next = first + block->lineCount;
    }
    if (next != lines + 1)
        return ::testing::AssertionFailure() << "ranges end at " << next - 1 << " of " << lines;
    // An empty block may wait at the first free line or at the start of a nonempty block. Anywhere
    // else it would lie inside another block's range, and a line inserted through it would get a
    // number that is already taken.
    for (std::uint32_t at : emptyAt)
        if (at != lines + 1 && !byFirstLine.count(at))
            return ::testing::AssertionFailure() << "empty block inside a range at " << at;
    return ::testing::AssertionSuccess();
}

/// Every line of a store without unusable blocks equals the model.
::testing::AssertionResult holdsLines(LINE_STORE& store, const std::vector<std::string>& model) {
    // Comparing the counts first also catches lines that the store has beyond the end of the
    // model.
    if (store.count() != model.size())
        return ::testing::AssertionFailure() << "count " << store.count() << ", model " << model.size();
    for (std::uint32_t n = 1; n <= model.size(); ++n) {
        // Fetching reorders the block list, so after this check the head is the block fetched
        // last. A test that depends on the list order has to set it up afterwards. The text is
        // compared at once because the next fetch reuses the buffer.
        const char* text = store.fetch(static_cast<std::uint32_t>(n));
        if (!text || model[n - 1] != text)
            return ::testing::AssertionFailure() << "line " << n << " is \"" << (text ? text : "<null>")
                                                 << "\", expected \"" << model[n - 1] << "\"";
    }
    return ::testing::AssertionSuccess();
}

std::string lineOf(std::size_t length, char fill) { return std::string(length, fill); }

/// A line numbered for recognition, padded to `length`.
std::string numbered(std::uint32_t k, std::size_t length) {
    // The number is never cut: numbered(12, 0) still gives "L12 ". So the result is never empty
    // and can be longer than the length asked for.
    std::string text = "L" + std::to_string(k) + " ";
    if (text.size() < length)
        text += lineOf(length - text.size(), 'a' + k % 26);
    return text;
}

// Numbering starts at 0, so line n of a store loaded from this list carries L(n - 1).
std::vector<std::string> numberedLines(std::uint32_t count, std::size_t length) {
    std::vector<std::string> lines;
    for (std::uint32_t k = 0; k < count; ++k)
        lines.push_back(numbered(k, length));
    return lines;
}

TEST(LineStore, EmptyStoreIsOneEmptyBlock) {
    Store store(LINE_STORE::create(0));
    ASSERT_TRUE(store);
    ASSERT_EQ(blocksOf(*store).size(), 1u);
    EXPECT_EQ(store->head->firstLine, 1u);
    EXPECT_EQ(store->count(), 0);
    EXPECT_EQ(store->totalSize(), 1024u);
    EXPECT_EQ(store->fetch(1), nullptr);
    EXPECT_EQ(store->fetch(0), nullptr);
    EXPECT_FALSE(store->deleteLine(1));
    EXPECT_FALSE(store->replaceLine(1, "x"));
    EXPECT_FALSE(store->insertLine(2, "x"));
    EXPECT_FALSE(store->insertLine(0, "x"));
    EXPECT_EQ(store->maximumWidth(8), 0);
    EXPECT_FALSE(store->anyBlockUnusable());
    // A null text is taken as an empty line, not as an error.
    ASSERT_TRUE(store->insertLine(1, nullptr));
    EXPECT_TRUE(holdsLines(*store, {""}));
}

// A block gets the hint plus 1024 bytes as long as that stays within 65280: 64256 + 1024 is
// exactly the limit. From 64257 on the sum is too large and the hint itself is used, capped at
// 65280.
TEST(LineStore, BlockSizeFollowsTheHint) {
    struct Case {
        std::uint32_t hint;
        std::uint32_t textSize;
    };
    const Case cases[] = {
        {0, 1024},         {100, 1124},       {64256, 65280},    {64257, 64257},  {65280, 65280},
        {65281, 65280},    {65535, 65280},    {65536, 65280},    {65536 + 100, 65280}, {4000000, 65280},
    };
    for (const Case& c : cases) {
        Store store(LINE_STORE::create(c.hint));
        ASSERT_TRUE(store);
        EXPECT_EQ(store->head->textSize, c.textSize) << "hint " << c.hint;
        // The expected capacity is computed and not written out, because the average line size
        // belongs to the whole process and depends on the tests that ran before.
        EXPECT_EQ(store->head->lineCapacity,
                  std::max(c.textSize / line_buffer_state::averageLineSize(), 1u))
            << "hint " << c.hint;
        EXPECT_EQ(store->head->sizeHint, c.hint);
    }
}

/// Loads 100-byte lines until a second block starts, which resets the process-wide average line
/// size from a block of about 64 KB and at most 1024 entries: at least 2 bytes per line.
void settleAverageLineSize() {
    Store store(LINE_STORE::create(0));
    const LINES_BUFFER* first = store->head;
    // The append that starts a new block makes it the head, which ends the loop. The old block
    // stays in the list, so comparing with its pointer remains valid.
    while (store->head == first)
        ASSERT_TRUE(store->append(lineOf(100, 'x').c_str()));
}

TEST(LineStore, AppendingGrowsByTableAndTextSteps) {
    settleAverageLineSize();
    Store store(LINE_STORE::create(0));
    LINES_BUFFER* block = store->head;
    const std::uint32_t capacity = block->lineCapacity;
    // With an average of at least 2 the capacity is at most 512. Empty lines take one byte each,
    // so the table is full long before the 1024 bytes of text are.
    ASSERT_EQ(capacity, 1024 / line_buffer_state::averageLineSize());
    for (std::uint32_t k = 0; k < capacity; ++k)
        ASSERT_TRUE(store->append(""));
    EXPECT_EQ(block->textSize, 1024); // empty lines filled the table first

    // A full table grows by 20 entries and cuts the text area to the bytes needed.
    ASSERT_TRUE(store->append(""));
    EXPECT_EQ(block->lineCapacity, capacity + 20);
    // If the capacity was 512, the table now has 532 entries and the text area 513 bytes, one for
    // each empty line.
    EXPECT_EQ(block->textSize, capacity + 1);
    // A short text area grows to what is needed plus 1024.
    ASSERT_TRUE(store->append("abc"));
    EXPECT_EQ(block->lineCapacity, capacity + 20);
    // With the same numbers, "abc" and its terminator need 4 bytes more than the 513 in use, so
    // the area becomes 513 + 4 + 1024 = 1541 bytes.
    EXPECT_EQ(block->textSize, capacity + 1 + 4 + 1024);

    // Once growing would pass the block limit, a new block takes the line and becomes the head.
    std::vector<std::string> model(capacity + 1, "");
    model.push_back("abc");
    // The last line pushed to the model is the one that did not fit and went into the new block,
    // which is why that block holds exactly one line.
    while (store->head == block) {
        model.push_back(numbered(static_cast<std::uint32_t>(model.size()), 1000));
        ASSERT_TRUE(store->append(model.back().c_str()));
    }
    LINES_BUFFER* fresh = store->head;
    EXPECT_EQ(fresh->next, block);
    EXPECT_EQ(fresh->firstLine, block->firstLine + block->lineCount);
    EXPECT_EQ(fresh->lineCount, 1);
    EXPECT_LT(block->textSize, kLimit);
    // Starting a new block renews the average from the block that just filled up, so this test
    // leaves a changed value behind for the rest of the process.
    EXPECT_EQ(line_buffer_state::averageLineSize(), block->textSize / block->lineCapacity);
    // The hint of 0 is spent, so the next block's hint wraps and it gets the full size.
    EXPECT_EQ(fresh->textSize, kLimit);
    EXPECT_TRUE(consistent(*store, true));
    EXPECT_TRUE(holdsLines(*store, model));
}

TEST(LineStore, InsertPositions) {
    struct Case {
        std::uint32_t n;
        bool ok;
        std::vector<std::string> after;
    };
    // Valid positions run from 1 to count + 1. Each case gets a store of its own, since a
    // successful insert would shift the lines for the next one.
    const Case cases[] = {
        {0, false, {"a", "b", "c"}},
        {1, true, {"new", "a", "b", "c"}},
        {2, true, {"a", "new", "b", "c"}},
        {3, true, {"a", "b", "new", "c"}},
        {4, true, {"a", "b", "c", "new"}}, // count + 1 appends
        {5, false, {"a", "b", "c"}},       // count + 2
    };
    for (const Case& c : cases) {
        Store store = load({"a", "b", "c"}, 0);
        EXPECT_EQ(store->insertLine(c.n, "new"), c.ok) << "at " << c.n;
        EXPECT_TRUE(holdsLines(*store, c.after)) << "at " << c.n;
    }
}

TEST(LineStore, DeleteAndReplaceEdgeLines) {
    Store store = load({"first", "middle", "last"}, 0);
    EXPECT_FALSE(store->deleteLine(0));
    EXPECT_FALSE(store->deleteLine(4));
    EXPECT_FALSE(store->replaceLine(4, "x"));
    // The three replacements make a line longer, empty it, and pass null, which again counts as an
    // empty text. The lines behind a changed one have to move within the block to stay packed.
    ASSERT_TRUE(store->replaceLine(3, "the last line, now longer"));
    ASSERT_TRUE(store->replaceLine(1, ""));
    ASSERT_TRUE(store->replaceLine(2, nullptr));
    EXPECT_TRUE(holdsLines(*store, {"", "", "the last line, now longer"}));
    ASSERT_TRUE(store->deleteLine(3));
    ASSERT_TRUE(store->deleteLine(1));
    EXPECT_TRUE(holdsLines(*store, {""}));
    EXPECT_TRUE(consistent(*store, true));
}

/// Lines of 1100 bytes in blocks of at most 59 lines (at least 321 bytes of slack in a full-sized
/// block), compacted so that a short line fits without a split.
struct ThreeBlocks {
    // The body runs after the members are initialized, so the store is already loaded when it is
    // compacted.
    ThreeBlocks() { EXPECT_TRUE(store->compact()); }
    // model has to be declared before store, because members are initialized in the order of their
    // declaration and store is loaded from model. With its terminator a line takes 1101 bytes, and
    // 59 of them make 64959 of the 65280 bytes.
    std::vector<std::string> model = numberedLines(200, 1100);
    Store store = load(model, 1000000);
    // Looks the block up afresh on each call, so the answer follows the edits made since, and the
    // block list keeps its order.
    const LINES_BUFFER* at(std::uint32_t n) const { return blockHolding(*store, n); }
    /// The first line of the block after the one holding line 1.
    std::uint32_t boundary() const {
        const LINES_BUFFER* first = at(1);
        return first->firstLine + first->lineCount;
    }
};

TEST(LineStore, InsertOnABlockBoundaryWhicheverBlockTakesIt) {
    // Line n can go in at the end of the lower block or at the front of the upper one, and the
    // block nearer the head of the list gets it. Both orders are tried, since each renumbers the
    // blocks differently.
    for (bool upperFirst : {false, true}) {
        ThreeBlocks f;
        ASSERT_GE(blocksOf(*f.store).size(), 3u);
        const std::uint32_t n = f.boundary();
        const LINES_BUFFER* lower = f.at(n - 1);
        const LINES_BUFFER* upper = f.at(n);
        f.store->fetch(static_cast<std::uint32_t>(upperFirst ? n : n - 1)); // that block goes first
        const std::uint32_t lowerCount = lower->lineCount;
        ASSERT_TRUE(f.store->insertLine(static_cast<std::uint32_t>(n), "boundary"));
        f.model.insert(f.model.begin() + (n - 1), "boundary");
        // With n = 60, a lower block that takes the line grows from 59 to 60 lines and pushes the
        // upper block's start to 61. If the upper block takes it, the lower one is unchanged and
        // the upper one still starts at 60.
        EXPECT_EQ(lower->lineCount, upperFirst ? lowerCount : lowerCount + 1);
        EXPECT_EQ(upper->firstLine, upperFirst ? n : n + 1);
        EXPECT_TRUE(consistent(*f.store, true));
        EXPECT_TRUE(holdsLines(*f.store, f.model));
    }
}

TEST(LineStore, EmptiedBlockNeverLandsInsideAnotherRange) {
    ThreeBlocks f;
    const std::uint32_t n = f.boundary();
    const LINES_BUFFER* middle = f.at(n);
    // The count is copied before the loop, because each delete lowers it in the block itself.
    const std::uint32_t middleLines = middle->lineCount;
    for (std::uint32_t k = 0; k < middleLines; ++k)
        ASSERT_TRUE(f.store->deleteLine(static_cast<std::uint32_t>(n)));
    // The store deletes the same number n each time, as the following lines move up. The model
    // drops the same stretch in one go.
    f.model.erase(f.model.begin() + (n - 1), f.model.begin() + (n - 1 + middleLines));
    // The emptied block stays in the list with no lines, so the pointer middle remains valid for
    // the rest of the test.
    ASSERT_EQ(middle->lineCount, 0);

    // The block after the emptied one goes first and takes a line at its front.
    f.store->fetch(static_cast<std::uint32_t>(n));
    ASSERT_TRUE(f.store->insertLine(static_cast<std::uint32_t>(n), "front"));
    f.model.insert(f.model.begin() + (n - 1), "front");
    EXPECT_TRUE(consistent(*f.store, true));
    // Every nonempty block moves ahead of the emptied one; fetching a missing line then brings the
    // emptied block, visited last, to the front. An insert it admitted would now duplicate line n+1.
    for (std::uint32_t line = 1; line <= f.model.size(); line += 20)
        f.store->fetch(static_cast<std::uint32_t>(line));
    f.store->fetch(0);
    // The insert below tests something only if the emptied block is asked first, so this order has
    // to hold.
    ASSERT_EQ(f.store->head, middle);
    ASSERT_TRUE(f.store->insertLine(static_cast<std::uint32_t>(n + 1), "second"));
    f.model.insert(f.model.begin() + n, "second");
    EXPECT_TRUE(consistent(*f.store, true));
    EXPECT_TRUE(holdsLines(*f.store, f.model));
}

TEST(LineStore, ManyBlocksFetchInAnyOrder) {
    std::mt19937 random(7);
    std::vector<std::string> model;
    std::uint32_t bytes = 0;
    // Four times the block limit in text cannot fit in fewer than four blocks. The count includes
    // one terminator for each line.
    while (bytes < 4 * kLimit) {
        model.push_back(numbered(static_cast<std::uint32_t>(model.size()), random() % 200));
        bytes += static_cast<std::uint32_t>(model.back().size() + 1);
    }
    Store store = load(model, bytes);
    EXPECT_GE(blocksOf(*store).size(), 4u);
    std::vector<std::uint32_t> order(model.size());
    for (std::uint32_t k = 0; k < order.size(); ++k)
        order[k] = k + 1;
    // Shuffled order makes consecutive fetches jump between blocks, so the search through the list
    // and the moves to the front are exercised together. The generator has a fixed seed.
    std::shuffle(order.begin(), order.end(), random);
    for (std::uint32_t n : order) {
        const char* text = store->fetch(static_cast<std::uint32_t>(n));
        ASSERT_NE(text, nullptr) << n;
        ASSERT_EQ(model[n - 1], text) << n;
        EXPECT_EQ(blockHolding(*store, n), store->head); // the block moved to the front
    }
    EXPECT_TRUE(consistent(*store, true));
}

TEST(LineStore, FetchReusesOneCopyBuffer) {
    Store store = load({"first", "second", std::string(500, 'w')}, 0);
    Store other = load({"other store"}, 0);
    const char* first = store->fetch(1);
    const char* second = store->fetch(2);
    // Both calls return the same address, so the first result is gone as soon as the second line
    // is fetched. Callers that need two lines at once have to copy one.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "second");
    EXPECT_STREQ(other->fetch(1), "other store"); // one buffer for all stores
    EXPECT_STREQ(second, "other store");
    // first and second are not read again after this call, because a larger buffer may lie
    // elsewhere and leave them dangling.
    EXPECT_EQ(store->fetch(3), std::string(500, 'w')); // a longer line gets a larger buffer
    EXPECT_STREQ(store->fetch(1), "first");
}

TEST(LineStore, TextWidth) {
    struct Case {
        const char* text;
        std::uint32_t tab;
        std::uint32_t width;
    };
    // "ab\t\tc" at tab size 3 goes from 2 to the stop at 3, then to the stop at 6, and c makes 7.
    // "abcd\t" at tab size 4 already stands on a stop, so its tab takes a full 4 columns and the
    // width is 8. A null text has width 0.
    const Case cases[] = {
        {nullptr, 8, 0}, {"", 8, 0},      {"a\tb", 8, 9},   {"\t", 8, 8},  {"abc\t", 4, 4},
        {"abcd\t", 4, 8}, {"\t\t", 1, 2}, {"ab\t\tc", 3, 7}, {"xyz", 8, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LINE_STORE::textWidth(c.text, c.tab), c.width) << (c.text ? c.text : "null") << " / " << c.tab;
    const std::string tabs(20000, '\t');
    EXPECT_EQ(LINE_STORE::textWidth(tabs.c_str(), 8), 160000u); // wider than 16 bits counts on
}

TEST(LineStore, LineWidthsAndColumnOfCharacter) {
    Store store = load({"a\tb", "", "\t\tlong line"}, 0);
    EXPECT_EQ(store->lineWidth(1, 8), 9);
    EXPECT_EQ(store->lineWidth(2, 8), 0);
    EXPECT_EQ(store->lineWidth(4, 8), 0);
    // The widest line is "\t\tlong line": two tabs and 9 characters, which is 16 + 9 = 25 at tab
    // size 8 and 4 + 9 = 13 at tab size 2.
    EXPECT_EQ(store->maximumWidth(8), 25);
    EXPECT_EQ(store->maximumWidth(2), 13);

    struct Case {
        std::uint32_t line, index, column;
        bool atEnd;
    };
    // Columns count from 1. In "a\tb" the tab starts at column 2 and b stands at column 9. Index 3
    // is the end of the line, at column 10, and larger indexes are held there. A line that does
    // not exist behaves like an empty one: column 1, at the end.
    const Case cases[] = {
        {1, 0, 1, false}, {1, 1, 2, false}, {1, 2, 9, false}, {1, 3, 10, true},
        {1, 99, 10, true}, {2, 0, 1, true},  {4, 3, 1, true},
    };
    for (const Case& c : cases) {
        // Starts with the opposite of the expected value, so a call that did not set the flag
        // would fail the check.
        bool atEnd = !c.atEnd;
        EXPECT_EQ(store->columnOfCharacter(c.line, 8, c.index, &atEnd), c.column) << c.line << ":" << c.index;
        EXPECT_EQ(atEnd, c.atEnd) << c.line << ":" << c.index;
    }
}

TEST(LineStore, CharacterAtColumn) {
    Store store = load({"a\tb", "abcdefg\tx"}, 0);
    struct Case {
        std::uint32_t line;
        int column;
        std::uint32_t index, flag;
    };
    // In "a\tb" the tab covers columns 2 to 8. Columns beyond the end, and also 0 and negative
    // ones, give the length of the line as the index together with kPastEnd. The tab in
    // "abcdefg\tx" has column 8 to itself and is reported as plain, so callers must look at the
    // character to recognize it.
    const Case cases[] = {
        {1, 1, 0, LINE_STORE::kPlain},      {1, 2, 1, LINE_STORE::kTabFirst},
        {1, 5, 1, LINE_STORE::kTabInside},  {1, 8, 1, LINE_STORE::kTabLast},
        {1, 9, 2, LINE_STORE::kPlain},      {1, 10, 3, LINE_STORE::kPastEnd},
        {1, 0, 3, LINE_STORE::kPastEnd},    {1, -5, 3, LINE_STORE::kPastEnd},
        {2, 8, 7, LINE_STORE::kPlain}, // a tab one column wide
        {3, 1, 0, LINE_STORE::kPastEnd},    // no such line
    };
    for (const Case& c : cases) {
        std::uint32_t flag = 99;
        EXPECT_EQ(store->characterAtColumn(c.line, 8, c.column, &flag), c.index) << c.line << "@" << c.column;
        EXPECT_EQ(flag, c.flag) << c.line << "@" << c.column;
    }
}

TEST(LineStore, WordAtColumn) {
    // " alpha+beta_2" is 13 columns; the tab then covers columns 14 to 16.
    Store store = load({" alpha+beta_2\tx"}, 0);
    struct Case {
        int column;
        const char* word;
        std::uint32_t start;
    };
    // Letters, digits and underscores form words, and any other character is returned alone.
    // Probing a word anywhere gives its first column, so 8 to 13 all lead to 8 for "beta_2". For
    // the tab, probed at column 15, the start is 16, the last column it covers.
    const Case cases[] = {
        {4, "alpha", 2},  {2, "alpha", 2}, {6, "alpha", 2}, {7, "+", 7},  {8, "beta_2", 8},
        {13, "beta_2", 8}, {1, " ", 1},    {15, "\t", 16},  {17, "x", 17}, {18, nullptr, 0},
        {0, nullptr, 0},
    };
    for (const Case& c : cases) {
        std::size_t start = 0;
        const char* word = store->wordAtColumn(1, 8, c.column, &start);
        if (!c.word) {
            // Without a word the start is not checked, so callers should not rely on it after a
            // null result.
            EXPECT_EQ(word, nullptr) << c.column;
            continue;
        }
        ASSERT_NE(word, nullptr) << c.column;
        EXPECT_STREQ(word, c.word) << c.column;
        EXPECT_EQ(start, c.start) << c.column;
    }
    EXPECT_EQ(store->wordAtColumn(2, 8, 1, nullptr), nullptr);
    EXPECT_STREQ(store->fetch(1), " alpha+beta_2\tx"); // the cut was only in the copy
}

// An empty cache object is enough, because the test looks only at whether the store still holds
// it.
struct FakeSpans : StoreCache {};

TEST(LineStore, SuccessfulEditsDropTheCommentSpans) {
    Store store = load({"a", "b"}, 0);
    struct Edit {
        const char* name;
        bool (*edit)(LINE_STORE&);
        bool drops;
    };
    const Edit edits[] = {
        {"insert", [](LINE_STORE& s) { return s.insertLine(1, "x"); }, true},
        {"replace", [](LINE_STORE& s) { return s.replaceLine(1, "y"); }, true},
        {"delete", [](LINE_STORE& s) { return s.deleteLine(1); }, true},
        {"failed insert", [](LINE_STORE& s) { return s.insertLine(9, "x"); }, false},
        {"failed replace", [](LINE_STORE& s) { return s.replaceLine(9, "x"); }, false},
        {"failed delete", [](LINE_STORE& s) { return s.deleteLine(9); }, false},
        {"fetch", [](LINE_STORE& s) { return s.fetch(1) != nullptr; }, false},
    };
    for (const Edit& e : edits) {
        // Set again for each case, since the edit before may have dropped it.
        store->commentSpans = makeOwned<FakeSpans>();
        e.edit(*store);
        EXPECT_EQ(store->commentSpans == nullptr, e.drops) << e.name;
    }
}

TEST(LineStore, LinesLongerThanABlockAreHeldWhole) {
    // At the block limit, past it and far past it: each edit keeps every line and the blocks sound.
    for (const std::size_t length : {std::size_t{kLimit} - 1, std::size_t{kLimit}, std::size_t{kLimit} + 1,
                                     std::size_t{300000}}) {
        SCOPED_TRACE(length);
        std::vector<std::string> model = numberedLines(100, 50);
        Store store = load(model, 0);
        // With its terminator, a line of kLimit - 1 characters is exactly as large as the limit,
        // and one of kLimit characters is the first to pass it. The three texts differ in fill, so
        // a mix-up between them would show.
        const std::string inserted(length, 'x'), replaced(length + 7, 'r'), appended(length, 'a');
        ASSERT_TRUE(store->insertLine(50, inserted.c_str()));
        model.insert(model.begin() + 49, inserted);
        ASSERT_TRUE(store->replaceLine(20, replaced.c_str()));
        model[19] = replaced;
        // Puts a short line directly after the long one. This can leave two lines in a block above
        // the limit, the case that consistent() allows.
        ASSERT_TRUE(store->insertLine(51, "beside"));
        model.insert(model.begin() + 50, "beside");
        EXPECT_TRUE(holdsLines(*store, model));
        EXPECT_TRUE(consistent(*store, true));
        // The line has no tabs, so its width equals its length, even where that no longer fits in
        // 16 bits.
        EXPECT_EQ(store->lineWidth(50, 8), length);

        // The same lengths through append, where a long line meets a first block of just 1024
        // bytes and is followed by a short line and another long one.
        Store loaded = load({"first", inserted, "third"}, 0);
        ASSERT_TRUE(loaded->append(appended));
        EXPECT_TRUE(holdsLines(*loaded, {"first", inserted, "third", appended}));
        EXPECT_TRUE(consistent(*loaded, true));
    }
}

TEST(LineStore, BlockOfOneLineGivesUpItsSlack) {
    // Deleting the long line leaves one short line in a block whose allocation is near the limit;
    // it cannot split, yet it takes new lines.
    Store store = load({"short", std::string(60000, 'l')}, 0);
    ASSERT_TRUE(store->deleteLine(2));
    // Deleting does not shrink the text area: the 6 bytes of "short" now sit in more than 60000.
    // The rest of the test depends on this slack.
    ASSERT_GT(store->head->textSize, 60000);
    const std::string inserted(6000, 'i');
    const std::string replaced(8000, 'r');
    ASSERT_TRUE(store->insertLine(1, inserted.c_str()));
    EXPECT_TRUE(holdsLines(*store, {inserted, "short"}));
    // Back to a single line, so that the replacement meets a block of one line as the insert did.
    ASSERT_TRUE(store->deleteLine(1));
    ASSERT_TRUE(store->replaceLine(1, replaced.c_str()));
    EXPECT_TRUE(holdsLines(*store, {replaced}));
    EXPECT_TRUE(consistent(*store, true));
}

TEST(LineStore, CompactionShrinksBlocksWithSlack) {
    std::vector<std::string> model = numberedLines(300, 60);
    Store store = load(model, 100000);
    for (int k = 0; k < 10; ++k)
        ASSERT_TRUE(store->deleteLine(5));
    model.erase(model.begin() + 4, model.begin() + 14);
    const std::uint32_t before = store->totalSize();
    ASSERT_TRUE(store->compact());
    EXPECT_LT(store->totalSize(), before);
    for (const LINES_BUFFER* block : blocksOf(*store)) {
        // After compaction a block has as many table entries as lines and as many text bytes as
        // are in use. Both are at least 1, so even an empty block keeps some storage.
        EXPECT_EQ(block->lineCapacity, std::max<int>(block->lineCount, 1));
        EXPECT_EQ(block->textSize, std::max<std::uint32_t>(usedBytes(*block), 1));
    }
    EXPECT_TRUE(consistent(*store, true));
    EXPECT_TRUE(holdsLines(*store, model));
}

TEST(LineStore, LineNumbersPastSixteenBits) {
    // The count of live blocks covers the whole process, so it is compared with its value at the
    // start and not with 0. The inner scope destroys the store before the second reading.
    const std::uint32_t baseline = line_buffer_state::liveBlocks();
    {
        std::vector<std::string> model;
        for (std::uint32_t n = 1; n <= 70000; ++n)
            model.push_back(std::to_string(n));
        Store store = load(model, 0);
        ASSERT_EQ(store->count(), 70000u);
        for (const std::uint32_t n : {65535u, 65536u, 65537u, 70000u})
            EXPECT_STREQ(store->fetch(n), std::to_string(n).c_str()) << n;
        ASSERT_TRUE(store->insertLine(65536, "inserted"));
        model.insert(model.begin() + 65535, "inserted");
        ASSERT_TRUE(store->deleteLine(65535));
        model.erase(model.begin() + 65534);
        ASSERT_TRUE(store->replaceLine(70000, "replaced"));
        model[69999] = "replaced";
        ASSERT_TRUE(store->insertLine(store->count() + 1, "appended"));
        model.push_back("appended");
        // Empty the block holding the last line: it stays behind the last line and takes lines again.
        const LINES_BUFFER* last = blockHolding(*store, store->count());
        // The loop reads the count through the block itself, which works because an emptied block
        // is kept in the list and not freed.
        while (last->lineCount > 0) {
            ASSERT_TRUE(store->deleteLine(store->count()));
            model.pop_back();
        }
        ASSERT_TRUE(store->insertLine(store->count() + 1, "end"));
        model.push_back("end");
        EXPECT_TRUE(consistent(*store, true));
        EXPECT_TRUE(holdsLines(*store, model));
    }
    EXPECT_EQ(line_buffer_state::liveBlocks(), baseline);
}

/// Random inserts, deletes, replaces and fetches against a plain vector, with short lines and
/// lines of several KB so that blocks split and empty.
TEST(LineStore, RandomEditsMatchAPlainModel) {
    const std::uint32_t baseline = line_buffer_state::liveBlocks();
    std::mt19937 random(20240611);
    auto randomLine = [&random](std::uint32_t serial) {
        // Of 100 picks, 60 give fewer than 40 characters, 30 give 40 to 299, 9 give 300 to 1999
        // and one gives 2000 to 8999. The number at the front can make the shortest ones a little
        // longer.
        const std::uint32_t pick = random() % 100;
        const std::size_t length = pick < 60   ? random() % 40
                                   : pick < 90 ? 40 + random() % 260
                                   : pick < 99 ? 300 + random() % 1700
                                               : 2000 + random() % 7000;
        std::string text = numbered(serial, length);
        // The modulo needs a nonempty text, which numbered ensures even for length 0.
        if (random() % 4 == 0)
            text.insert(text.begin() + static_cast<long>(random() % text.size()), '\t');
        return text;
    };
    std::vector<std::string> model;
    std::uint32_t serial = 0;
    for (; serial < 500; ++serial)
        model.push_back(randomLine(serial));
    Store store = load(model, 0);
    std::size_t mostBlocks = 0;
    std::size_t sawEmptyBlock = 0;

    for (int step = 0; step < 20000; ++step) {
        const std::uint32_t count = static_cast<std::uint32_t>(model.size());
        std::uint32_t pick = random() % 100;
        // Above 3000 lines an insert turns into a delete, and below 50 a single delete into an
        // insert, so the store neither grows without bound nor stays nearly empty. The picks 40
        // and 0 lie in the ranges of the delete and insert branches.
        if (count > 3000 && pick < 35)
            pick = 40; // delete instead
        if (count < 50 && pick >= 35 && pick < 60)
            pick = 0; // insert instead
        if (pick < 35 || count == 0) {
            // The range includes count + 1, so appending through insertLine is covered too, and
            // with no lines the result is 1.
            const std::uint32_t n = 1 + random() % (count + 1);
            const std::string text = randomLine(++serial);
            ASSERT_TRUE(store->insertLine(static_cast<std::uint32_t>(n), text.c_str())) << step;
            model.insert(model.begin() + (n - 1), text);
        } else if (pick < 60) {
            const std::uint32_t n = 1 + random() % count;
            ASSERT_TRUE(store->deleteLine(static_cast<std::uint32_t>(n))) << step;
            model.erase(model.begin() + (n - 1));
        } else if (pick < 85) {
            const std::uint32_t n = 1 + random() % count;
            const std::string text = randomLine(++serial);
            ASSERT_TRUE(store->replaceLine(static_cast<std::uint32_t>(n), text.c_str())) << step;
            model[n - 1] = text;
        } else if (pick < 90) {
            const std::uint32_t n = 1 + random() % count;
            // From 5 to 124 lines are deleted at one place, enough to empty a block now and then.
            // The run is cut to the lines that exist from n on: with n = 98 of 100 lines, at most
            // 3.
            const std::uint32_t run = std::min<std::uint32_t>(5 + random() % 120, count - n + 1);
            for (std::uint32_t k = 0; k < run; ++k)
                ASSERT_TRUE(store->deleteLine(static_cast<std::uint32_t>(n))) << step;
            model.erase(model.begin() + (n - 1), model.begin() + (n - 1 + run));
        } else if (pick < 97) {
            const std::uint32_t n = 1 + random() % count;
            const char* text = store->fetch(static_cast<std::uint32_t>(n));
            ASSERT_NE(text, nullptr) << step;
            ASSERT_EQ(model[n - 1], text) << step;
        } else {
            EXPECT_EQ(store->fetch(0), nullptr); // brings the last block of the list to the front
        }
        ASSERT_EQ(store->count(), model.size()) << step;
        // The block ranges are checked after every step. The walk over all the text, which is much
        // slower, is done on every hundredth.
        ASSERT_TRUE(consistent(*store, step % 100 == 0)) << step;
        if (step % 250 == 0) {
            ASSERT_TRUE(holdsLines(*store, model)) << step;
        }
        const auto blocks = blocksOf(*store);
        mostBlocks = std::max(mostBlocks, blocks.size());
        // The comparison adds 1 for a step that had at least one empty block, so this counts steps
        // and not blocks.
        sawEmptyBlock += std::count_if(blocks.begin(), blocks.end(),
                                       [](const LINES_BUFFER* b) { return b->lineCount == 0; }) > 0;
    }
    EXPECT_TRUE(consistent(*store, true));
    EXPECT_TRUE(holdsLines(*store, model));
    // These two checks make sure that the random run really split and emptied blocks; without them
    // it could pass without reaching those paths.
    EXPECT_GT(mostBlocks, 10u);
    EXPECT_GT(sawEmptyBlock, 0u);
    EXPECT_FALSE(store->anyBlockUnusable());
    // The store must be gone before the blocks are counted, or its own would still be among them.
    store.reset();
    EXPECT_EQ(line_buffer_state::liveBlocks(), baseline);
}

TEST(LineStore, EveryLineKeepsItsLineEndThroughEditsSplitsAndCompaction) {
    // Lines of about 1000 bytes fill a block with 65: inserts split blocks, deletes empty them.
    std::mt19937 random(11);
    const LineEnd kinds[] = {LineEnd::Lf, LineEnd::CrLf, LineEnd::Cr};
    std::vector<std::pair<std::string, LineEnd>> model;
    Store store(LINE_STORE::create(0));
    for (std::uint32_t k = 0; k < 400; ++k) {
        model.emplace_back(numbered(k, 1000), kinds[random() % 3]);
        ASSERT_TRUE(store->append(model.back().first, model.back().second));
    }
    const auto matches = [&] {
        for (std::uint32_t n = 1; n <= model.size(); ++n) {
            // The text is compared before the line end is asked for, while the buffer still holds
            // this line.
            const char* text = store->fetch(n);
            if (!text || model[n - 1].first != text || store->lineEnd(n) != model[n - 1].second)
                return false;
        }
        // The loop stops at the end of the model, so comparing the counts is what catches surplus
        // lines in the store.
        return store->count() == model.size();
    };
    ASSERT_TRUE(matches());
    for (std::uint32_t serial = 400; serial < 3400; ++serial) {
        const auto count = static_cast<std::uint32_t>(model.size());
        const std::uint32_t n = 1 + random() % count;
        const LineEnd end = kinds[random() % 3];
        // Two cases of four insert and one deletes, so the store grows over the run and count
        // stays above 0, which the modulo above needs.
        switch (random() % 4) {
        case 0:
        case 1: {
            const std::string text = numbered(serial, random() % 2000);
            ASSERT_TRUE(store->insertLine(n, text.c_str(), end));
            model.insert(model.begin() + (n - 1), {text, end});
            break;
        }
        case 2:
            ASSERT_TRUE(store->deleteLine(n));
            model.erase(model.begin() + (n - 1));
            break;
        default:
            // Replacing the text leaves the line end as it was, so the model changes just the
            // first of the pair. On even serials the end is then set by a call of its own.
            ASSERT_TRUE(store->replaceLine(n, numbered(serial, 1500).c_str()));
            model[n - 1].first = numbered(serial, 1500);
            if (serial % 2 == 0) {
                ASSERT_TRUE(store->setLineEnd(n, end));
                model[n - 1].second = end;
            }
        }
        if (serial % 500 == 0) {
            ASSERT_TRUE(matches()) << serial;
        }
    }
    EXPECT_GT(blocksOf(*store).size(), 20u);
    EXPECT_TRUE(matches());
    EXPECT_TRUE(store->compact());
    EXPECT_TRUE(matches()) << "compaction keeps the line ends";
    // A line that does not exist reads as Lf, but setting its end fails. A caller cannot tell a
    // missing line from an Lf line by lineEnd alone.
    EXPECT_EQ(store->lineEnd(0), LineEnd::Lf);
    EXPECT_FALSE(store->setLineEnd(static_cast<std::uint32_t>(model.size() + 1), LineEnd::Cr));
}

// ---- Out of memory ----

/// After an operation under fault injection: the store is consistent, lines of usable blocks
/// equal the model, lines of unusable blocks are gone, and the unusable query says so.
void expectSurvivors(LINE_STORE& store, const std::vector<std::string>& model) {
    ASSERT_TRUE(consistent(store, true));
    // Lines of a block that became unusable still count, so the numbers of the lines in other
    // blocks do not shift.
    ASSERT_EQ(store.count(), model.size());
    bool unusable = false;
    for (std::uint32_t n = 1; n <= model.size(); ++n) {
        const LINES_BUFFER* block = blockHolding(store, n);
        ASSERT_NE(block, nullptr);
        const char* text = store.fetch(static_cast<std::uint32_t>(n));
        if (block->unusable) {
            unusable = true;
            EXPECT_EQ(text, nullptr) << n;
        } else {
            ASSERT_NE(text, nullptr) << n;
            EXPECT_EQ(model[n - 1], text) << n;
        }
    }
    // A second pass over the blocks, because an unusable block without lines does not come up in
    // the walk over line numbers.
    for (const LINES_BUFFER* block : blocksOf(store))
        unusable = unusable || block->unusable;
    EXPECT_EQ(store.anyBlockUnusable(), unusable);
    // compact reports failure as long as one block is unusable, even though no allocation needs to
    // fail at this point.
    if (unusable) {
        EXPECT_FALSE(store.compact());
    }
}

// A plain function pointer takes lambdas without captures, so an operation gets everything it
// works on through its two parameters and must keep the model in step with the store itself.
struct FaultCase {
    const char* name;
    std::vector<std::string> lines;
    std::uint32_t sizeHint;
    /// Runs the operation; applies it to the model when it succeeds.
    bool (*operation)(LINE_STORE&, std::vector<std::string>&);
    /// Every allocation of the operation grows one block, which a failure makes unusable.
    bool failureLosesTheBlock = false;
};

/// Fails each allocation request of the operation in turn, from the first until the operation
/// completes without reaching the armed request.
void failEachRequest(const FaultCase& c) {
    const std::uint32_t baseline = line_buffer_state::liveBlocks();
    bool sawFailure = false;
    for (unsigned long n = 1;; ++n) {
        // Stops a run that would never end because the operation keeps reaching the armed request.
        ASSERT_LT(n, 200u) << c.name;
        // The store is loaded before the fault is armed, so request n is counted from the start of
        // the operation.
        Store store = load(c.lines, c.sizeHint);
        std::vector<std::string> model = c.lines;
        bool ok = false;
        unsigned long attempts = 0;
        {
            allocation_faults::Scope scope;
            allocation_faults::failRequest(n);
            ok = c.operation(*store, model);
            attempts = allocation_faults::attempts();
        }
        SCOPED_TRACE(std::string(c.name) + ", request " + std::to_string(n));
        // Fewer than n attempts means that the armed request never came up and nothing was
        // refused. The operation must then have succeeded, and there are no more requests to try.
        const bool reached = attempts >= n;
        if (!reached) {
            EXPECT_TRUE(ok);
            expectSurvivors(*store, model);
            break;
        }
        sawFailure = sawFailure || !ok;
        // A success must leave no unusable block, even if a request was refused on the way. A
        // failure must leave one where failureLosesTheBlock says so. For the other operations a
        // failure may go either way, so nothing is asserted here.
        if (ok || c.failureLosesTheBlock) {
            EXPECT_EQ(store->anyBlockUnusable(), !ok);
        }
        expectSurvivors(*store, model);
        // A failure that lost no block leaves a store on which the operation then succeeds.
        if (!ok && !store->anyBlockUnusable()) {
            EXPECT_TRUE(c.operation(*store, model));
            expectSurvivors(*store, model);
        }
        store.reset();
        EXPECT_EQ(line_buffer_state::liveBlocks(), baseline);
    }
    // If no request made the operation fail, the loop tested nothing about failure.
    EXPECT_TRUE(sawFailure) << c.name;
}

TEST(LineStore, OutOfMemoryFailsTheOperationAndKeepsTheStoreConsistent) {
    // 1500 lines of 60 bytes in full-sized blocks: the first block is full.
    const std::vector<std::string> full = numberedLines(1500, 60);
    const FaultCase cases[] = {
        {"create", {}, 0,
         [](LINE_STORE&, std::vector<std::string>&) {
             return LINE_STORE::create(100) != nullptr;
         }},
        {"append growing the head", {"a"}, 0,
         [](LINE_STORE& s, std::vector<std::string>& m) {
             // 2000 characters do not fit into the 1024 bytes of the first block, so the append
             // has to enlarge it.
             const std::string text(2000, 'g');
             const bool ok = s.append(text.c_str());
             if (ok)
                 m.push_back(text);
             return ok;
         },
         true},
        {"append starting a block", full, 1000000,
         [](LINE_STORE& s, std::vector<std::string>& m) {
             const LINES_BUFFER* head = s.head;
             for (std::uint32_t k = 0; s.head == head; ++k) {
                 const std::string text = numbered(9000 + k, 60);
                 if (!s.append(text.c_str()))
                     return false;
                 // Each successful append enters the model at once, so after a failure the model
                 // still holds the lines added before it.
                 m.push_back(text);
             }
             return true;
         }},
        {"insert into a block with room", {"a", "b", "c"}, 0,
         [](LINE_STORE& s, std::vector<std::string>& m) {
             const bool ok = s.insertLine(2, "inserted");
             if (ok)
                 m.insert(m.begin() + 1, "inserted");
             return ok;
         },
         true},
        {"insert splitting a full block", full, 1000000,
         [](LINE_STORE& s, std::vector<std::string>& m) {
             const std::string text(3000, 's');
             const bool ok = s.insertLine(100, text.c_str());
             if (ok)
                 m.insert(m.begin() + 99, text);
             return ok;
         }},
        {"replace growing a line", {"a", "b", "c"}, 0,
         [](LINE_STORE& s, std::vector<std::string>& m) {
             const std::string text(5000, 'r');
             const bool ok = s.replaceLine(2, text.c_str());
             if (ok)
                 m[1] = text;
             return ok;
         },
         true},
        {"replace splitting a full block", full, 1000000,
         [](LINE_STORE& s, std::vector<std::string>& m) {
             const std::string text(3000, 'p');
             const bool ok = s.replaceLine(700, text.c_str());
             if (ok)
                 m[699] = text;
             return ok;
         }},
        {"compaction", numberedLines(300, 60), 100000,
         [](LINE_STORE& s, std::vector<std::string>& m) {
             for (int k = 0; k < 10; ++k)
                 if (!s.deleteLine(5))
                     return false;
             // The model is cut before compact runs, since a failed compaction must leave the
             // lines as the deletes left them. If the operation is run again after a failure, it
             // takes ten further lines from both store and model.
             m.erase(m.begin() + 4, m.begin() + 14);
             return s.compact();
         }},
    };
    for (const FaultCase& c : cases)
        failEachRequest(c);
}

TEST(LineStore, FailedFetchAllocationReturnsNull) {
    Store store = load({"short", std::string(1000, 'l')}, 0);
    // This fetch comes before the fault is armed, so its own use of the copy buffer cannot be the
    // refused request.
    ASSERT_STREQ(store->fetch(1), "short");
    {
        allocation_faults::Scope scope;
        allocation_faults::failRequest(1);
        EXPECT_EQ(store->fetch(2), nullptr);
    }
    // Only the copy failed. The stored text is untouched, so the same fetch succeeds once memory
    // is available again.
    EXPECT_FALSE(store->anyBlockUnusable());
    EXPECT_EQ(store->fetch(2), std::string(1000, 'l'));
}

/// The low-memory check compacts every store from inside a failing allocation, so it may run in
/// the middle of an edit of the same store: it must leave the block being edited alone.
LINE_STORE* storeToCompact = nullptr;
// The handler captures nothing, so the store it works on and the number of locks it finds pass
// through these two globals.
int lockedBlocksSeen = 0;

TEST(LineStore, LowMemoryCompactionDuringAnEditSkipsTheLockedBlock) {
    std::vector<std::string> model = numberedLines(1500, 60);
    Store store = load(model, 1000000);
    for (std::uint32_t n : {1200u, 100u}) { // slack in both blocks
        for (int k = 0; k < 10; ++k)
            ASSERT_TRUE(store->deleteLine(static_cast<std::uint32_t>(n)));
        model.erase(model.begin() + (n - 1), model.begin() + (n - 1 + 10));
    }
    storeToCompact = store.get();
    lockedBlocksSeen = 0;
    // The previous handler is kept and put back below; otherwise later tests would call this one
    // with a pointer to a destroyed store.
    const LowMemoryHandler previous = setLowMemoryHandler([] {
        for (const LINES_BUFFER* block : blocksOf(*storeToCompact))
            lockedBlocksSeen += block->locked;
        // Compaction inside the handler frees what it can; the test looks at the locks it met.
        (void)storeToCompact->compact();
    });
    {
        allocation_faults::Scope scope;
        allocation_faults::failAttempts(1); // only the first attempt fails: the check runs, the retry succeeds
        const std::string text(100, 'i');
        ASSERT_TRUE(store->insertLine(50, text.c_str()));
        model.insert(model.begin() + 49, text);
    }
    setLowMemoryHandler(previous);
    // Exactly one lock shows both that the handler ran during the insert and that just the block
    // being edited was held.
    EXPECT_EQ(lockedBlocksSeen, 1);
    const LINES_BUFFER* compacted = blockHolding(*store, 1200);
    EXPECT_EQ(compacted->lineCapacity, compacted->lineCount);
    EXPECT_FALSE(store->anyBlockUnusable());
    EXPECT_TRUE(consistent(*store, true));
    EXPECT_TRUE(holdsLines(*store, model));
}

} // namespace
} // namespace znl
