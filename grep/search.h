// The search of a session: starting it, its time slices, cancelling and finishing.
#pragma once

#include <cstdint>

namespace znl::grep {

struct Session;

/// Everything of Start but running the search: asks a modeless session's callback how to run it,
/// writes the header lines, compiles the pattern and sets the session working. The run mode
/// (`kRunBySlices`, `kRunAllWindows` or another answer of the callback), or `kRunRefused` when no
/// search started: the session was working, the callback refused, or the pattern did not compile.
std::uint16_t startSearch(Session& session);

/// One step: one line of the open file, or one step to the next file, mask or directory.
void timeSlice(Session& session);

/// Asks a running search to stop at its next slice.
void cancelSearch(Session& session);

/// Frees what a running search holds, writing nothing and telling no one (the session goes away).
void abandonSearch(Session& session);

} // namespace znl::grep
