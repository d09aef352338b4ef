// The project's allocator: the platform heap with one low-memory check and one retry on failure,
// and a fault-injection hook so that out-of-memory paths are tested for real.
#pragma once

#include "platform/core/export.h"

#include <cstddef>
#include <new>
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

/// Constructs a `T` in memory of `allocate`; null when memory is exhausted.
template <class T, class... Args> T* createObject(Args&&... args) {
    void* place = allocate(sizeof(T));
    return place ? new (place) T(std::forward<Args>(args)...) : nullptr;
}

template <class T> void destroyObject(T* object) {
    if (object) {
        object->~T();
        release(object);
    }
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
