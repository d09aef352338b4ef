// The answers of installed compilers, kept between runs: starting a compiler to ask it costs more
// than preprocessing a large file, and scripts and viewers start runs again and again.
#pragma once

#include "platform/core/program_output.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znl {

/// The file a program name runs: `name` itself when it holds a '/', else the first executable of
/// that name in a PATH directory that is an executable regular file (an empty entry is the
/// current directory, as for the shell).
std::optional<std::string> programFile(const std::string& name);

/// What identifies one compiler's answer: the program file (path, size, time, inode), the whole
/// command and the environment variables that change a compiler's search list.
std::optional<std::string> compilerIdentity(const std::vector<std::string>& words);

/// The output kept for `identity` in $XDG_CACHE_HOME/zanola/compilers (default ~/.cache), or none.
/// An answer is thrown away when a directory it listed is gone or one it called nonexistent
/// appeared, since installing headers changes the search list. Only a regular file of the user's
/// that no one else may write is trusted; another, or a damaged one, is told in a note and the
/// compiler is asked again.
std::optional<ProgramOutput> cachedCompilerOutput(const std::string& identity);

/// The text of the cache file for `identity`: the identity, a line with the lengths of both
/// outputs, then the outputs.
std::string cacheEntry(const std::string& identity, const ProgramOutput& output);

/// The output of a cache file's text for `identity`, or none when the text is for another identity
/// or does not read back whole (a damaged file is then rebuilt by the next run).
[[nodiscard]] std::optional<ProgramOutput> readCacheEntry(std::string_view entry, std::string_view identity);

/// Whether the directories that a compiler's messages name are as the messages say: every listed
/// one exists and every one it ignored as nonexistent still does not.
bool namedDirectoriesUnchanged(std::string_view messages);

/// Tells that the entry for `identity` is damaged (it reads back but cannot be the compiler's answer).
void warnDamagedEntry(const std::string& identity);

/// Keeps `output` for `identity` in a directory of the user's alone (0700), as a file of mode 0600;
/// failures are silent (the cache only saves time).
void keepCompilerOutput(const std::string& identity, const ProgramOutput& output);

} // namespace znl
