// The library-wide operation bracket: which expression an operation is running on, and where errors go.
#pragma once

#include "regex/regular_expression.h"

namespace znl::regex {

/// One instance for the loaded library, shared by all expressions of all callers.
struct Bracket {
    REGULAR_EXPRESSION* current = nullptr; ///< null while no operation is open
    std::uint16_t depth = 0;
    /// Copies of the current expression's flags, taken when the bracket opens at depth 0; the
    /// matcher reads these, so a flag changed during an operation waits for the next one.
    bool caseSensitive = true;
    bool shortestMatch = false;
};

Bracket& bracket();

/// Stores `message` and `position` into the current expression, if an operation is open; a later
/// report overwrites an earlier one.
void report(const char* message, const char* position);

inline constexpr const char* kNotInitialized = "Not initialized!";
inline constexpr const char* kBusy = "Busy!";

} // namespace znl::regex
