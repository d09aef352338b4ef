// The platform heap behind the project's allocator. A pool of small cells bought nothing on a
// modern heap; what callers rely on is the failure behaviour, which is kept: one low-memory check,
// one retry, then null.
#include "platform/core/memory.h"

#include <cstdlib>
#include <malloc.h>

namespace znl {

namespace {
LowMemoryHandler lowMemoryHandler = nullptr;

unsigned long attemptCount = 0;
unsigned long failFirst = 0; // 0: disarmed
unsigned long failCount = 0;

bool attemptFails() {
    ++attemptCount;
    return failFirst != 0 && attemptCount >= failFirst && attemptCount - failFirst < failCount;
}

template <class Attempt> void* withRetry(Attempt attempt) {
    if (!attemptFails())
        if (void* block = attempt())
            return block;
    if (lowMemoryHandler)
        lowMemoryHandler();
    if (attemptFails())
        return nullptr;
    return attempt();
}
} // namespace

void* allocate(std::size_t size) {
    return withRetry([size] { return std::malloc(size ? size : 1); });
}

void* reallocate(void* block, std::size_t size) {
    return withRetry([block, size] { return std::realloc(block, size ? size : 1); });
}

bool release(void* block) {
    std::free(block);
    return true;
}

void compactPool() { malloc_trim(0); }

LowMemoryHandler setLowMemoryHandler(LowMemoryHandler handler) {
    LowMemoryHandler previous = lowMemoryHandler;
    lowMemoryHandler = handler;
    return previous;
}

namespace allocation_faults {
void failAttempts(unsigned long first, unsigned long count) {
    attemptCount = 0;
    failFirst = first;
    failCount = count;
}

void disarm() {
    attemptCount = 0;
    failFirst = 0;
    failCount = 0;
}

unsigned long attempts() { return attemptCount; }
} // namespace allocation_faults

} // namespace znl
