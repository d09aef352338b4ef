// The line store: blocks of packed lines, appending, editing, fetching and compaction.
#include "text/line_store.h"

#include "platform/core/memory.h"

#include <algorithm>
#include <cstring>

namespace znl {

namespace {

constexpr std::uint32_t kBlockLimit = LINE_STORE::kBlockTextLimit;
/// Hints above this size their block exactly: adding the growth step would pass the limit.
constexpr std::uint32_t kExactHintFrom = 64256;
constexpr std::uint32_t kTextGrowth = 1024;
constexpr std::uint32_t kTableGrowth = 20;
/// The copy buffer is re-allocated with this slack so that lines of similar length reuse it.
constexpr std::uint32_t kCopySlack = 20;
constexpr std::uint32_t kCompactFreeEntries = 128;
constexpr std::uint32_t kCompactFreeBytes = 256;
/// Longest line: a block's offsets and sizes, with the room the growth step adds, fit 32 bits.
constexpr std::size_t kLongestLine = UINT32_MAX - 2 * kBlockLimit;

/// What all stores of the process share.
struct ProcessState {
    std::uint32_t averageLineSize = 20; ///< sizes the line table of each new block
    std::uint32_t liveBlocks = 0;
    char* copyBuffer = nullptr;
    std::uint32_t copyBufferSize = 0;
};
ProcessState process;

/// Keeps a block locked while it is read or written, which is all that the locking of the store
/// comes to here (the `locked` flag). It matters because a failing allocation runs
/// the low-memory check, which compacts every store, possibly the one being edited: compaction
/// leaves a locked block alone. Locks nest (a split inside an insert).
class BlockLock {
public:
    explicit BlockLock(LINES_BUFFER& block)
        : block_(block), wasLocked_(block.locked),
          open_(!block.unusable && block.text && block.lineTable && block.lineEnds) {
        if (open_)
            block_.locked = true;
    }
    ~BlockLock() {
        if (open_)
            block_.locked = wasLocked_;
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    explicit operator bool() const { return open_; }

private:
    LINES_BUFFER& block_;
    bool wasLocked_;
    bool open_;
};

/// Length of the block's k-th line; every line but the last ends where the next begins.
std::uint32_t lineLength(const LINES_BUFFER& block, std::uint32_t k) {
    return k + 1 < block.lineCount ? std::uint32_t(block.lineTable[k + 1] - block.lineTable[k] - 1)
                                   : std::uint32_t(std::strlen(block.text + block.lineTable[k]));
}

std::uint32_t bytesInUse(const LINES_BUFFER& block) {
    if (block.lineCount == 0)
        return 0;
    const std::uint32_t last = block.lineCount - 1u;
    return block.lineTable[last] + lineLength(block, last) + 1;
}

std::size_t lineEndBytes(std::uint32_t entries) { return (std::size_t(entries) + 3u) / 4u; }

LineEnd endOf(const LINES_BUFFER& block, std::uint32_t k) {
    return static_cast<LineEnd>((block.lineEnds[k / 4u] >> (k % 4u * 2u)) & 3u);
}

void setEndOf(LINES_BUFFER& block, std::uint32_t k, LineEnd end) {
    std::uint8_t& quad = block.lineEnds[k / 4u];
    const unsigned shift = k % 4u * 2u;
    quad = static_cast<std::uint8_t>((quad & ~(3u << shift)) | (static_cast<unsigned>(end) << shift));
}

bool holds(const LINES_BUFFER& block, std::uint32_t n) { return n - block.firstLine < block.lineCount; }

/// Holds n, or n is the number right after the block's last line.
bool admits(const LINES_BUFFER& block, std::uint32_t n) {
    return n >= block.firstLine && n <= block.firstLine + block.lineCount;
}

template <class Test> LINES_BUFFER* findFrom(LINES_BUFFER* block, Test test) {
    while (block && !test(*block))
        block = block->next;
    return block;
}

void loseStorage(LINES_BUFFER& block) {
    release(block.text);
    release(block.lineTable);
    release(block.lineEnds);
    block.text = nullptr;
    block.lineTable = nullptr;
    block.lineEnds = nullptr;
    block.textSize = 0;
    block.lineCapacity = 0;
    block.unusable = true;
}

/// Re-allocates the block's areas (a request for 0 asks for 1). A failure loses the block's
/// storage: it becomes unusable and its lines are gone.
bool resizeAreas(LINES_BUFFER& block, std::uint32_t textBytes, std::uint32_t entries) {
    textBytes = std::max<std::uint32_t>(textBytes, 1);
    entries = std::max<std::uint32_t>(entries, 1);
    if (textBytes != block.textSize) {
        void* text = reallocate(block.text, textBytes);
        if (!text) {
            loseStorage(block);
            return false;
        }
        block.text = static_cast<char*>(text);
        block.textSize = static_cast<std::uint32_t>(textBytes);
    }
    if (entries != block.lineCapacity) {
        void* table = reallocate(block.lineTable, entries * sizeof(std::uint32_t));
        if (!table) {
            loseStorage(block);
            return false;
        }
        block.lineTable = static_cast<std::uint32_t*>(table);
        void* ends = reallocate(block.lineEnds, lineEndBytes(entries));
        if (!ends) {
            loseStorage(block);
            return false;
        }
        block.lineEnds = static_cast<std::uint8_t*>(ends);
        block.lineCapacity = static_cast<std::uint32_t>(entries);
    }
    return true;
}

/// Shrinks the block's areas where the heap allows; an area that cannot shrink stays as it is,
/// since it still holds every byte the block needs. False when an area could not shrink.
bool shrinkAreas(LINES_BUFFER& block, std::uint32_t textBytes, std::uint32_t entries) {
    textBytes = std::max<std::uint32_t>(textBytes, 1);
    entries = std::max<std::uint32_t>(entries, 1);
    bool shrunk = true;
    if (void* text = reallocate(block.text, textBytes)) {
        block.text = static_cast<char*>(text);
        block.textSize = static_cast<std::uint32_t>(textBytes);
    } else {
        shrunk = false;
    }
    if (void* table = reallocate(block.lineTable, entries * sizeof(std::uint32_t))) {
        block.lineTable = static_cast<std::uint32_t*>(table);
        block.lineCapacity = static_cast<std::uint32_t>(entries);
        // Line ends that cannot shrink still have room for every entry.
        if (void* ends = reallocate(block.lineEnds, lineEndBytes(entries)))
            block.lineEnds = static_cast<std::uint8_t*>(ends);
        else
            shrunk = false;
    } else {
        shrunk = false;
    }
    return shrunk;
}

std::uint32_t blockTextSize(std::uint32_t sizeHint) {
    if (sizeHint > kBlockLimit)
        return kBlockLimit;
    return sizeHint > kExactHintFrom ? sizeHint : sizeHint + kTextGrowth;
}

LINES_BUFFER* createBlock(std::uint32_t sizeHint, LINES_BUFFER* next, std::uint32_t firstLine) {
    const std::uint32_t textBytes = blockTextSize(sizeHint);
    const std::uint32_t entries = std::max<std::uint32_t>(textBytes / process.averageLineSize, 1);
    Owned<LINES_BUFFER> block = makeOwned<LINES_BUFFER>();
    if (!block)
        return nullptr;
    block->text = static_cast<char*>(allocate(textBytes));
    block->lineTable = block->text ? static_cast<std::uint32_t*>(allocate(entries * sizeof(std::uint32_t))) : nullptr;
    block->lineEnds = block->lineTable ? static_cast<std::uint8_t*>(allocate(lineEndBytes(entries))) : nullptr;
    if (!block->lineEnds) {
        release(block->text);
        release(block->lineTable);
        return nullptr;
    }
    block->textSize = static_cast<std::uint32_t>(textBytes);
    block->lineCapacity = static_cast<std::uint32_t>(entries);
    block->firstLine = firstLine;
    block->next = next;
    block->sizeHint = sizeHint;
    ++process.liveBlocks;
    return block.release();
}

void destroyBlock(LINES_BUFFER* block) {
    release(block->text);
    release(block->lineTable);
    release(block->lineEnds);
    ReleaseOwned()(block);
    if (--process.liveBlocks == 0) {
        release(process.copyBuffer);
        process.copyBuffer = nullptr;
        process.copyBufferSize = 0;
    }
}

/// Destroys the blocks from `from` along `next` up to, not including, `stop`.
void destroyChain(LINES_BUFFER* from, const LINES_BUFFER* stop) {
    while (from != stop) {
        LINES_BUFFER* next = from->next;
        destroyBlock(from);
        from = next;
    }
}

/// The appending procedure. Adds `text` after the last line of `front`, growing that block or
/// starting new blocks in front of it; `front` ends as the newest block of the chain, which is
/// the one that received the line. A new block is started only to receive the line, so on
/// failure the new blocks are empty. A line longer than a block holds gets a block of its own, as
/// large as the line; `length` is at most kLongestLine. `text` needs no NUL after its `length` bytes.
bool appendLine(LINES_BUFFER*& front, const char* text, std::uint32_t length, LineEnd end) {
    for (;;) {
        LINES_BUFFER& block = *front;
        BlockLock access(block);
        if (!access)
            return false;
        const std::uint32_t used = bytesInUse(block);
        const std::uint32_t need = used + length + 1;
        const bool tableFull = block.lineCount >= block.lineCapacity;
        const bool textShort = need > block.textSize;
        if (!tableFull && !textShort) {
            std::memcpy(block.text + used, text, length);
            block.text[used + length] = '\0';
            setEndOf(block, block.lineCount, end);
            block.lineTable[block.lineCount++] = static_cast<std::uint32_t>(used);
            return true;
        }
        // An empty block grows whatever the size: a new block would be no larger.
        const bool growInPlace =
            block.lineCount == 0 || (tableFull ? need <= kBlockLimit : need + kTextGrowth < kBlockLimit);
        if (growInPlace) {
            // When only the table is full, the text area is cut to the bytes needed; a line longer
            // than the limit takes exactly its bytes.
            std::uint32_t textBytes = textShort ? need + kTextGrowth : need;
            if (textBytes > kBlockLimit)
                textBytes = std::max(need, kBlockLimit);
            const std::uint32_t entries = block.lineCapacity + (tableFull ? kTableGrowth : 0);
            if (!resizeAreas(block, textBytes, entries))
                return false;
            continue;
        }
        process.averageLineSize =
            static_cast<std::uint32_t>(std::max<std::uint32_t>(block.textSize / block.lineCapacity, 1));
        // The hint wraps when more came than the creator expected: a full-sized block then follows.
        LINES_BUFFER* fresh = createBlock(block.sizeHint - used, &block, block.firstLine + block.lineCount);
        if (!fresh)
            return false;
        front = fresh;
    }
}

/// Moves the second half of the block's lines into new blocks linked right after it.
bool splitBlock(LINES_BUFFER& block) {
    if (block.lineCount < 2)
        return false;
    BlockLock access(block);
    if (!access)
        return false;
    const std::uint32_t keep = block.lineCount / 2u;
    const std::uint32_t cut = block.lineTable[keep];
    LINES_BUFFER* tail = createBlock(block.textSize - cut, nullptr, block.firstLine + keep);
    if (!tail)
        return false;
    LINES_BUFFER* front = tail;
    for (std::uint32_t k = keep; k < block.lineCount; ++k) {
        if (!appendLine(front, block.text + block.lineTable[k], lineLength(block, k), endOf(block, k))) {
            destroyChain(front, nullptr);
            return false;
        }
    }
    tail->next = block.next;
    block.next = front;
    block.lineCount = static_cast<std::uint32_t>(keep);
    shrinkAreas(block, cut, keep);
    return true;
}

/// The block that `find` picks from `from` on, split for as long as `overfull` says the change
/// would pass the block limit and it has two lines to split (the new halves follow it, so the
/// search goes on from it). Null when there is none, it is unusable or a split fails.
template <class Find, class Overfull>
LINES_BUFFER* blockForChange(LINES_BUFFER* from, Find find, Overfull overfull) {
    LINES_BUFFER* block = findFrom(from, find);
    while (block && !block->unusable && block->lineCount >= 2 && overfull(*block)) {
        if (!splitBlock(*block))
            return nullptr;
        block = findFrom(block, find);
    }
    return block && !block->unusable ? block : nullptr;
}

/// Places `text` as the block's k-th line; the areas already have room for it.
void insertIntoBlock(LINES_BUFFER& block, std::uint32_t k, const char* text, std::uint32_t length,
                     std::uint32_t used, LineEnd end) {
    const std::uint32_t offset = k < block.lineCount ? block.lineTable[k] : used;
    const std::uint32_t room = length + 1;
    std::memmove(block.text + offset + room, block.text + offset, used - offset);
    std::memcpy(block.text + offset, text, room);
    for (std::uint32_t i = block.lineCount; i > k; --i) {
        block.lineTable[i] = static_cast<std::uint32_t>(block.lineTable[i - 1] + room);
        setEndOf(block, i, endOf(block, i - 1));
    }
    block.lineTable[k] = static_cast<std::uint32_t>(offset);
    setEndOf(block, k, end);
    ++block.lineCount;
}

/// An empty block stands before the line it is numbered with. It must never come to stand inside
/// another block's range, or a later insert into it would number two lines alike: so one standing
/// at n stays before a block that takes the new line at its front, and moves on otherwise.
void renumberAfterInsert(LINES_BUFFER* head, const LINES_BUFFER& receiver, std::uint32_t n) {
    for (LINES_BUFFER* block = head; block; block = block->next) {
        if (block == &receiver)
            continue;
        if (block->firstLine > n || (block->firstLine == n && (block->lineCount > 0 || receiver.firstLine < n)))
            ++block->firstLine;
    }
}

} // namespace

namespace line_buffer_state {
std::uint32_t averageLineSize() { return process.averageLineSize; }
std::uint32_t liveBlocks() { return process.liveBlocks; }
} // namespace line_buffer_state

Owned<LINE_STORE> LINE_STORE::create(std::uint32_t sizeHint) {
    Owned<LINE_STORE> store = makeOwned<LINE_STORE>();
    if (store)
        store->head = createBlock(sizeHint, nullptr, 1);
    return store && store->head ? std::move(store) : nullptr;
}

LINE_STORE::~LINE_STORE() { destroyChain(head, nullptr); }

bool LINE_STORE::append(std::string_view text, LineEnd end) {
    text = text.substr(0, text.find('\0'));
    if (text.size() > kLongestLine || head->firstLine + head->lineCount > kMaxLines)
        return false;
    const auto length = static_cast<std::uint32_t>(text.size());
    LINES_BUFFER* front = head;
    if (!appendLine(front, text.data(), length, end)) {
        destroyChain(front, head);
        return false;
    }
    head = front;
    return true;
}

bool LINE_STORE::insertLine(std::uint32_t n, const char* text, LineEnd end) {
    if (!text)
        text = "";
    const std::size_t fullLength = std::strlen(text);
    if (n == 0 || fullLength > kLongestLine || count() >= kMaxLines)
        return false;
    const auto length = static_cast<std::uint32_t>(fullLength);
    // Every insert grows the allocation by the new line and one table entry.
    LINES_BUFFER* block = blockForChange(
        head, [n](const LINES_BUFFER& b) { return admits(b, n); },
        [length](const LINES_BUFFER& b) { return b.textSize + length + 1 > kBlockLimit; });
    if (!block)
        return false;
    BlockLock access(*block);
    if (!access)
        return false;
    const std::uint32_t used = bytesInUse(*block);
    std::uint32_t textBytes = block->textSize + length + 1;
    std::uint32_t entries = block->lineCapacity + 1u;
    if (textBytes > kBlockLimit) {
        // A block of one line cannot split; it gives up its slack instead, and a long line
        // makes it as large as it needs.
        textBytes = used + length + 1;
        entries = block->lineCount + 1u;
    }
    if (!resizeAreas(*block, textBytes, entries))
        return false;
    insertIntoBlock(*block, n - block->firstLine, text, length, used, end);
    renumberAfterInsert(head, *block, n);
    commentSpans.reset();
    return true;
}

bool LINE_STORE::deleteLine(std::uint32_t n) {
    LINES_BUFFER* block = findFrom(head, [n](const LINES_BUFFER& b) { return holds(b, n); });
    if (!block)
        return false;
    BlockLock access(*block);
    if (!access)
        return false;
    const std::uint32_t k = n - block->firstLine;
    const std::uint32_t offset = block->lineTable[k];
    const std::uint32_t room = lineLength(*block, k) + 1;
    const std::uint32_t used = bytesInUse(*block);
    std::memmove(block->text + offset, block->text + offset + room, used - offset - room);
    for (std::uint32_t i = k; i + 1 < block->lineCount; ++i) {
        block->lineTable[i] = static_cast<std::uint32_t>(block->lineTable[i + 1] - room);
        setEndOf(*block, i, endOf(*block, i + 1));
    }
    --block->lineCount;
    for (LINES_BUFFER* other = head; other; other = other->next)
        if (other != block && other->firstLine > n)
            --other->firstLine;
    commentSpans.reset();
    return true;
}

bool LINE_STORE::replaceLine(std::uint32_t n, const char* text) {
    if (!text)
        text = "";
    const std::size_t fullLength = std::strlen(text);
    if (fullLength > kLongestLine)
        return false;
    const auto length = static_cast<std::uint32_t>(fullLength);
    const auto grownSize = [n, length](const LINES_BUFFER& b) {
        return b.textSize - lineLength(b, n - b.firstLine) + length;
    };
    LINES_BUFFER* block = blockForChange(
        head, [n](const LINES_BUFFER& b) { return holds(b, n); },
        [&grownSize](const LINES_BUFFER& b) { return grownSize(b) > kBlockLimit; });
    if (!block)
        return false;
    BlockLock access(*block);
    if (!access)
        return false;
    const std::uint32_t k = n - block->firstLine;
    const std::uint32_t oldLength = lineLength(*block, k);
    const std::uint32_t used = bytesInUse(*block);
    std::uint32_t textBytes = block->textSize;
    if (grownSize(*block) > kBlockLimit)
        textBytes = used - oldLength + length; // a block of one line: the line alone, without slack
    else if (length > oldLength)
        textBytes += length - oldLength;
    if (textBytes != block->textSize && !resizeAreas(*block, textBytes, block->lineCapacity))
        return false;
    const std::uint32_t offset = block->lineTable[k];
    const std::uint32_t tail = offset + oldLength + 1;
    std::memmove(block->text + offset + length + 1, block->text + tail, used - tail);
    std::memcpy(block->text + offset, text, length + 1);
    for (std::uint32_t i = k + 1; i < block->lineCount; ++i)
        block->lineTable[i] = static_cast<std::uint32_t>(block->lineTable[i] + length - oldLength);
    commentSpans.reset();
    return true;
}

LineEnd LINE_STORE::lineEnd(std::uint32_t n) {
    LINES_BUFFER* block = blockToFront(n);
    return block && !block->unusable && block->lineEnds ? endOf(*block, n - block->firstLine) : LineEnd::Lf;
}

bool LINE_STORE::setLineEnd(std::uint32_t n, LineEnd end) {
    LINES_BUFFER* block = blockToFront(n);
    if (!block || block->unusable || !block->lineEnds)
        return false;
    setEndOf(*block, n - block->firstLine, end);
    return true;
}

LINES_BUFFER* LINE_STORE::blockToFront(std::uint32_t n) {
    LINES_BUFFER* previous = nullptr;
    LINES_BUFFER* block = head;
    while (!holds(*block, n) && block->next) {
        previous = block;
        block = block->next;
    }
    if (previous) {
        previous->next = block->next;
        block->next = head;
        head = block;
    }
    return holds(*block, n) ? block : nullptr;
}

const char* LINE_STORE::lineInPlace(std::uint32_t n, std::uint32_t& length) {
    LINES_BUFFER* block = blockToFront(n);
    if (!block || block->unusable || !block->text)
        return nullptr;
    const std::uint32_t k = n - block->firstLine;
    length = lineLength(*block, k);
    return block->text + block->lineTable[k];
}

char* LINE_STORE::fetchIntoCopyBuffer(std::uint32_t n) {
    LINES_BUFFER* block = blockToFront(n);
    if (!block)
        return nullptr;
    BlockLock access(*block);
    if (!access)
        return nullptr;
    const std::uint32_t k = n - block->firstLine;
    const std::uint32_t length = lineLength(*block, k);
    if (process.copyBufferSize < length + 1) {
        release(process.copyBuffer);
        process.copyBufferSize = 0;
        process.copyBuffer = static_cast<char*>(allocate(length + 1 + kCopySlack));
        if (!process.copyBuffer)
            return nullptr;
        process.copyBufferSize = static_cast<std::uint32_t>(length + 1 + kCopySlack);
    }
    std::memcpy(process.copyBuffer, block->text + block->lineTable[k], length + 1);
    return process.copyBuffer;
}

const char* LINE_STORE::fetch(std::uint32_t n) { return fetchIntoCopyBuffer(n); }

std::uint32_t LINE_STORE::count() const {
    std::uint32_t lines = 0;
    for (const LINES_BUFFER* block = head; block; block = block->next)
        lines += block->lineCount;
    return static_cast<std::uint32_t>(lines);
}

std::uint32_t LINE_STORE::totalSize() const {
    std::uint32_t bytes = 0;
    for (const LINES_BUFFER* block = head; block; block = block->next)
        bytes += block->textSize;
    return bytes;
}

bool LINE_STORE::compact() {
    bool allCompacted = true;
    for (LINES_BUFFER* block = head; block; block = block->next) {
        if (block->unusable) {
            allCompacted = false;
            continue;
        }
        if (block->locked || !block->text || !block->lineTable)
            continue;
        BlockLock access(*block);
        const std::uint32_t used = bytesInUse(*block);
        if (std::uint32_t(block->lineCapacity - block->lineCount) >= kCompactFreeEntries ||
            block->textSize - used >= kCompactFreeBytes)
            // A block that cannot shrink still holds all its lines; it must not lose them.
            allCompacted = shrinkAreas(*block, used, block->lineCount) && allCompacted;
    }
    return allCompacted;
}

bool LINE_STORE::anyBlockUnusable() const {
    for (const LINES_BUFFER* block = head; block; block = block->next)
        if (block->unusable)
            return true;
    return false;
}

} // namespace znl
