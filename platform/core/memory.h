// The project's allocator: the platform heap with one low-memory check and one retry on failure,
// and a fault-injection hook so that out-of-memory paths are tested for real.
#pragma once

#include "platform/core/export.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace znl {

/// A block of `size` bytes, or null when memory is exhausted even after the low-memory check.
ZNL_PLATFORM_API void* allocate(std::size_t size);
/// Resizes `block` (null allocates); on failure returns null and leaves `block` as it was.
ZNL_PLATFORM_API void* reallocate(void* block, std::size_t size);
/// Frees a block of `allocate`; null is fine. Always true.
ZNL_PLATFORM_API bool release(void* block);
/// Returns unused heap pages to the system.
ZNL_PLATFORM_API void compactPool();

/// Called once by a failing allocation before its one retry (the viewer's frame installs its check).
using LowMemoryHandler = void (*)();
ZNL_PLATFORM_API LowMemoryHandler setLowMemoryHandler(LowMemoryHandler handler);

/// Destroys an object of `makeOwned` and gives its memory back; also through a pointer to a base
/// class with a virtual destructor; null is fine. A class with a private destructor names it a
/// friend.
struct ReleaseOwned {
    template <class T> void operator()(T* object) const {
        if (!object)
            return;
        const void* block;
        if constexpr (std::is_polymorphic_v<T>)
            block = dynamic_cast<const void*>(object); // the most derived object starts the block
        else
            block = object;
        object->~T();
        release(const_cast<void*>(block));
    }
};

/// The one owner of an engine object: the object lives in memory of `allocate`, so running out of
/// memory is a null result that tests can provoke, and it goes with its owner.
template <class T> using Owned = std::unique_ptr<T, ReleaseOwned>;

/// A `T` constructed in memory of `allocate`, with `room` bytes more right after it for data stored
/// with the record (a name, a text); null when memory is exhausted.
template <class T, class... Args> Owned<T> makeOwnedWithRoom(std::size_t room, Args&&... args) {
    void* place = allocate(sizeof(T) + room);
    if (!place)
        return Owned<T>(nullptr);
    // An aggregate is built with braces: clang before 16 has no parenthesized aggregate initialisation.
    if constexpr (std::is_constructible_v<T, Args&&...>)
        return Owned<T>(new (place) T(std::forward<Args>(args)...));
    else
        return Owned<T>(new (place) T{std::forward<Args>(args)...});
}

/// A `T` constructed in memory of `allocate`; null when memory is exhausted.
template <class T, class... Args> Owned<T> makeOwned(Args&&... args) {
    return makeOwnedWithRoom<T>(0, std::forward<Args>(args)...);
}

/// Test hook: fault injection into `allocate` and `reallocate`.
///
/// Every call makes one attempt, and a failing one a second attempt after the low-memory check, so
/// failing one whole request takes two attempts: `failRequest(n)` arms both for the n-th request
/// from now (counting requests that succeed at their first attempt).
namespace allocation_faults {
/// Attempts number `first` .. `first + count - 1` from now (1-based) fail.
ZNL_PLATFORM_API void failAttempts(unsigned long first, unsigned long count = 1);
inline void failRequest(unsigned long n) { failAttempts(n, 2); }
/// Every attempt from the n-th on fails.
inline void failFrom(unsigned long n) { failAttempts(n, ~0UL / 2); }
ZNL_PLATFORM_API void disarm();
/// Attempts counted since the last arming (or since the start).
ZNL_PLATFORM_API unsigned long attempts();

/// Disarms when it goes out of scope, so a failing assertion cannot leak faults into other tests.
struct Scope {
    Scope() = default;
    ~Scope() { disarm(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};
} // namespace allocation_faults

} // namespace znl
