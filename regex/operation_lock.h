// The per-thread operation lock: which expression an operation is running on, and where errors go.
#pragma once

#include "regex/regular_expression.h"

namespace znl::regex {

inline constexpr const char* kNotInitialized = "Not initialized!";
inline constexpr const char* kBusy = "Busy!";

struct SearchFlags {
    bool caseSensitive = true;
    bool shortestMatch = false;
};

/// One instance per thread, shared by all expressions that thread searches with: operations run one
/// at a time on each thread, and worker threads search side by side, each with its own expressions.
struct OperationLock {
    REGULAR_EXPRESSION* current = nullptr; ///< null while no operation is open
    std::uint16_t depth = 0;
    /// Copies of the current expression's flags, taken when the lock opens at depth 0; the
    /// matcher reads these, so a flag changed during an operation waits for the next one. They are
    /// stored and read as one, which a pair of separate stores read at once right after would stall.
    SearchFlags flags;
};

// Initial-exec: every searched line takes the lock, and the general model costs a call per access.
// The lock is a few bytes, which the static TLS room that the loader keeps for libraries opened
// later (the grep engine opens this one) holds easily.
extern constinit thread_local OperationLock theOperationLock __attribute__((tls_model("initial-exec")));
inline OperationLock& operationLock() { return theOperationLock; }

/// Stores `message` and `position` into the current expression, if an operation is open; a later
/// report overwrites an earlier one.
void report(const char* message, const char* position);

// `setup` itself; inline because every searched line takes and releases the lock once.

/// SETUP_CREATE or SETUP_SEARCH: clears the expression's error and takes the lock for it, or
/// fails with "Not initialized!" (a search on an unparsed expression) or "Busy!".
inline int openOperation(REGULAR_EXPRESSION& expression, SETUP_KIND kind) {
    OperationLock& b = operationLock();
    expression.errorPosition = nullptr;
    expression.errorMessage = nullptr;
    if (b.depth == 0) {
        if (kind == SETUP_SEARCH && !expression.atoms) {
            expression.errorMessage = kNotInitialized;
            return 0;
        }
        b.flags = SearchFlags{expression.caseSensitive != 0, expression.shortestMatch != 0};
        b.current = &expression;
        b.depth = 1;
        return 1;
    }
    if (b.current != &expression) {
        expression.errorMessage = kBusy;
        return 0;
    }
    ++b.depth;
    return 1;
}

/// SETUP_DONE: closes one level if the lock is held for the expression; otherwise changes nothing.
inline void closeOperation(REGULAR_EXPRESSION& expression) {
    OperationLock& b = operationLock();
    if (b.depth > 0 && b.current == &expression && --b.depth == 0)
        b.current = nullptr;
}

} // namespace znl::regex
