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

/// Works on the search until the session's slice budget is spent or the search ends: results
/// taken in the walk's order, at least one step each slice.
void timeSlice(Session& session);

/// Asks a running search to stop at its next slice.
void cancelSearch(Session& session);

/// Frees what a running search holds, writing nothing and telling no one (the session goes away).
void abandonSearch(Session& session);

/// The worker threads a session's setting asks for: 0 takes the machine's cores, at most 8.
unsigned workerThreadsFor(unsigned setting);

} // namespace znl::grep
