// The stack's lowest usable address, found once per thread, and new stacks for deep readings.
#include "preprocess/stack_room.h"

#include <cstddef>
#include <cstdint>
#include <pthread.h>

namespace znl {

namespace {

/// Left free below the deepest level: the rest of the reading, an allocation, a signal handler.
constexpr std::uintptr_t kMargin = std::uintptr_t{512} * 1024;

/// A new stack's size: reserved, not used, until a reading goes that deep.
constexpr std::size_t kNewStackSize = std::size_t{256} * 1024 * 1024;

/// The lowest address of the calling thread's stack (stacks grow down), or 0 when unknown.
std::uintptr_t stackLimit() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* address = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &address, &size) == 0;
    pthread_attr_destroy(&attributes);
    return known ? reinterpret_cast<std::uintptr_t>(address) : 0;
}

struct NewStackCall {
    void (*run)(void*);
    void* context;
};

void* runCall(void* argument) {
    const NewStackCall& call = *static_cast<const NewStackCall*>(argument);
    call.run(call.context);
    return nullptr;
}

} // namespace

bool stackHasRoom() {
    thread_local const std::uintptr_t limit = stackLimit();
    // The frame itself, not a local: under AddressSanitizer locals may live on a heap of their own.
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return limit == 0 || here > limit + kMargin;
}

bool runOnNewStack(void (*run)(void*), void* context) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    NewStackCall call{run, context};
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, kNewStackSize) == 0 &&
                         pthread_create(&thread, &attributes, runCall, &call) == 0;
    pthread_attr_destroy(&attributes);
    return started && pthread_join(thread, nullptr) == 0;
}

} // namespace znl
