// Standard containers whose memory comes from the project's allocator, so that fault injection
// reaches an engine's vectors, strings and tables as it reaches its records.
#pragma once

#include "platform/core/memory.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace znl {

/// A standard allocator over `allocate` and `release`. A container has no null to return, so a
/// request that fails after the low-memory check and its retry throws `std::bad_alloc`; the entry
/// that runs engine code (a run, an explanation) catches it and reports out of memory.
template <class T> struct ProjectAllocator {
    using value_type = T;

    ProjectAllocator() noexcept = default;
    template <class U> ProjectAllocator(const ProjectAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t count) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "the platform heap aligns to max_align_t only");
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        if (void* block = znl::allocate(count * sizeof(T)))
            return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, std::size_t) noexcept { release(block); }

    template <class U> bool operator==(const ProjectAllocator<U>&) const noexcept { return true; }
};

template <class T> using EngineVector = std::vector<T, ProjectAllocator<T>>;
using EngineString = std::basic_string<char, std::char_traits<char>, ProjectAllocator<char>>;

/// Hashes any text by its characters, so that tables keyed by `EngineString` are searched with a
/// `std::string_view` without building a key.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Keys of text hash and compare as text; other keys as the standard does.
template <class Key> using DefaultHash = std::conditional_t<std::is_same_v<Key, EngineString>, TextHash, std::hash<Key>>;
template <class Key> using DefaultEqual = std::conditional_t<std::is_same_v<Key, EngineString>, std::equal_to<>, std::equal_to<Key>>;

template <class Key, class Hash = DefaultHash<Key>, class Equal = DefaultEqual<Key>>
using EngineSet = std::unordered_set<Key, Hash, Equal, ProjectAllocator<Key>>;
template <class Key, class Value, class Hash = DefaultHash<Key>, class Equal = DefaultEqual<Key>>
using EngineMap = std::unordered_map<Key, Value, Hash, Equal, ProjectAllocator<std::pair<const Key, Value>>>;

} // namespace znl
