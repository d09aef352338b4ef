// Chunks handed out front to back, released together.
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
constexpr std::size_t kHeader = (sizeof(void*) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                alignof(std::max_align_t);

} // namespace

RecordArena::~RecordArena() {
    while (last_) {
        Chunk* previous = last_->previous;
        release(last_);
        last_ = previous;
    }
}

void* RecordArena::allocate(std::size_t size, std::size_t alignment) {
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
    if (room > std::numeric_limits<std::size_t>::max() - kHeader)
        return false;
    void* block = znl::allocate(kHeader + room);
    if (!block)
        return false;
    last_ = new (block) Chunk{last_};
    next_ = static_cast<char*>(block) + kHeader;
    end_ = next_ + room;
    reserved_ += kHeader + room;
    return true;
}

} // namespace znl
