// How deep a recursive reading of one line may go: as deep as memory allows. A reading that has
// used up most of its thread's stack goes on on a stack of its own.
#pragma once

#include <exception>
#include <utility>

namespace znl {

/// Whether the calling thread's stack has room for one more level of a recursive reading (macro
/// arguments inside macro arguments, parentheses inside parentheses): false when less than a
/// safety margin is left. The margin is far above what any one level needs.
bool stackHasRoom();

/// Runs `run(context)` on a new thread with a large stack of its own and waits for it; false when
/// no such thread can be made (memory or the system's limit on threads). Only one thread runs at a
/// time: the caller waits, so what the work touches needs no lock.
bool runOnNewStack(void (*run)(void*), void* context);

/// `work()` where there is stack for it: here while this stack has room, else on a new one (a
/// reading nested deeper than one stack holds goes on there). An exception of `work` reaches the
/// caller. False without running it when no new stack could be made.
template <class Work> bool withStackRoom(Work&& work) {
    if (stackHasRoom()) {
        std::forward<Work>(work)();
        return true;
    }
    struct Call {
        Work* work;
        std::exception_ptr failure;
    } call{&work, nullptr};
    const bool ran = runOnNewStack(
        [](void* context) {
            Call& call = *static_cast<Call*>(context);
            try {
                (*call.work)();
            } catch (...) {
                call.failure = std::current_exception();
            }
        },
        &call);
    if (call.failure)
        std::rethrow_exception(call.failure);
    return ran;
}

} // namespace znl
