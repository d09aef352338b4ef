// A session's settings in a section of a profile file.
#pragma once

namespace znl::grep {

struct Session;

/// Writes "Directory", "Filters", "Pattern", "SearchType", "SearchSubdirectories",
/// "RegularExpressionSearch", "CaseSensitiveSearch", "ScreenCoordinates" and "WorkerThreads" (0:
/// as many as the machine has cores, at most 8) to `section` of `profileFile` (null: the system
/// profile). False when a key could not be written.
[[nodiscard]] bool writeSettings(const Session& session, const char* profileFile, const char* section);
/// Reads the same keys; missing numbers read 0, and a placement of fewer than four numbers is empty.
void readSettings(Session& session, const char* profileFile, const char* section);

} // namespace znl::grep
