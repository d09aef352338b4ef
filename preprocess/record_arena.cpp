// Chunks handed out front to back and released together; large blocks on their own.
#include "preprocess/record_arena.h"

#include "platform/core/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace znl {

namespace {

/// The first chunk is small (most tables hold a few hundred names); each later one doubles the
/// room taken so far, up to a size where the waste at the end of a chunk no longer matters.
constexpr std::size_t kFirstChunk = 4096;
constexpr std::size_t kLargestChunk = std::size_t{1} << 20;
/// A block this large (a hash table's bucket array, a long list) gets memory of its own, given
/// back when its container lets it go: a table that doubles would otherwise leave every smaller
/// array it had behind in the chunks.
constexpr std::size_t kLargeBlock = 16384;

template <class T> constexpr std::size_t alignedHeader() {
    constexpr std::size_t alignment = alignof(std::max_align_t);
    return (sizeof(T) + alignment - 1) / alignment * alignment;
}

} // namespace

struct RecordArena::Chunk {
    Chunk* previous;
};

struct RecordArena::LargeBlock {
    LargeBlock* previous;
    LargeBlock* next;
};

RecordArena::~RecordArena() {
    while (last_) {
        Chunk* previous = last_->previous;
        release(last_);
        last_ = previous;
    }
    while (large_) {
        LargeBlock* next = large_->next;
        release(large_);
        large_ = next;
    }
}

void* RecordArena::allocate(std::size_t size, std::size_t alignment) {
    if (size >= kLargeBlock)
        return allocateLarge(size);
    const auto at = reinterpret_cast<std::uintptr_t>(next_);
    const std::uintptr_t aligned = (at + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
    if (!next_ || aligned > reinterpret_cast<std::uintptr_t>(end_) ||
        size > static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(end_) - aligned)) {
        if (!addChunk(size))
            return nullptr;
        void* block = next_; // chunks start aligned to max_align_t
        next_ += size;
        return block;
    }
    next_ = reinterpret_cast<char*>(aligned + size);
    return reinterpret_cast<void*>(aligned);
}

void RecordArena::giveBack(void* block, std::size_t size) {
    if (!block || size < kLargeBlock)
        return; // stays in its chunk until the arena goes
    auto* large = reinterpret_cast<LargeBlock*>(static_cast<char*>(block) - alignedHeader<LargeBlock>());
    (large->previous ? large->previous->next : large_) = large->next;
    if (large->next)
        large->next->previous = large->previous;
    reserved_ -= alignedHeader<LargeBlock>() + size;
    release(large);
}

void* RecordArena::allocateLarge(std::size_t size) {
    if (size > std::numeric_limits<std::size_t>::max() - alignedHeader<LargeBlock>())
        return nullptr;
    void* place = znl::allocate(alignedHeader<LargeBlock>() + size);
    if (!place)
        return nullptr;
    auto* large = new (place) LargeBlock{nullptr, large_};
    if (large_)
        large_->previous = large;
    large_ = large;
    reserved_ += alignedHeader<LargeBlock>() + size;
    return static_cast<char*>(place) + alignedHeader<LargeBlock>();
}

std::string_view RecordArena::keepText(std::string_view text) {
    auto* copy = static_cast<char*>(allocate(text.size() + 1, 1));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return {copy, text.size()};
}

bool RecordArena::addChunk(std::size_t size) {
    const std::size_t room = std::max(size, std::clamp(reserved_, kFirstChunk, kLargestChunk));
    void* block = znl::allocate(alignedHeader<Chunk>() + room);
    if (!block)
        return false;
    last_ = new (block) Chunk{last_};
    next_ = static_cast<char*>(block) + alignedHeader<Chunk>();
    end_ = next_ + room;
    reserved_ += alignedHeader<Chunk>() + room;
    return true;
}

} // namespace znl
