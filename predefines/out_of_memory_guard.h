// The one way the library's C functions meet an exhausted heap: the "Out of memory!" box and a
// failure result, since no exception may cross into a client.
#pragma once

#include "platform/core/message_boxes.h"

#include <new>

namespace znl::predefines {

/// Runs `work`; running out of memory on the way gets the "Out of memory!" box and gives `failed`.
template <class Work, class Result> Result outOfMemoryGuard(Work work, Result failed) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
    }
    try {
        showOutOfMemory();
    } catch (const std::bad_alloc&) {
    }
    return failed;
}

} // namespace znl::predefines
