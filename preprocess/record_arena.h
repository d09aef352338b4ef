// Memory for records that all live exactly as long as their owner, handed out from large chunks
// and given back at once.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <string_view>

namespace znl {

/// Hands out memory from chunks of `allocate` (so that the allocator's fault hook reaches it) and
/// gives every chunk back when it goes: a symbol table with tens of thousands of names frees its
/// index in a few calls instead of one per name. Memory is never given back one record at a time;
/// records that grow (a list doubling) leave their old room unused until the end.
class RecordArena {
public:
    RecordArena() = default;
    ~RecordArena();
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    /// `size` bytes aligned to `alignment` (a power of two, at most that of `std::max_align_t`),
    /// or null when memory is exhausted.
    void* allocate(std::size_t size, std::size_t alignment);
    /// A copy of `text`, followed by a NUL, that lives as long as the arena; throws
    /// `std::bad_alloc` when memory is exhausted, as a container that keeps the text would.
    std::string_view keepText(std::string_view text);
    /// The bytes of all chunks taken so far.
    std::size_t reserved() const { return reserved_; }

private:
    struct Chunk {
        Chunk* previous;
    };
    /// Takes a chunk with room for `size` bytes; false when memory is exhausted.
    bool addChunk(std::size_t size);

    Chunk* last_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t reserved_ = 0;
};

/// A standard allocator over a `RecordArena`; like `ProjectAllocator`, a request that cannot be
/// met throws `std::bad_alloc`. Deallocation does nothing: the arena gives the memory back.
template <class T> struct ArenaAllocator {
    using value_type = T;

    explicit ArenaAllocator(RecordArena& arena) noexcept : arena(&arena) {}
    template <class U> ArenaAllocator(const ArenaAllocator<U>& other) noexcept : arena(other.arena) {}

    [[nodiscard]] T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "the arena aligns to max_align_t at most");
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        if (void* block = arena->allocate(count * sizeof(T), alignof(T)))
            return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T*, std::size_t) noexcept {}

    template <class U> bool operator==(const ArenaAllocator<U>& other) const noexcept { return arena == other.arena; }

    RecordArena* arena;
};

} // namespace znl
