// The private-profile operations: sectioned key=value files read and written one key at a time.
//
// Sections and keys match without regard to ASCII case. A read returns the value of the first
// matching key in the first matching section, trimmed of spaces and tabs and without one pair of
// surrounding double quotes. A write changes only the line of its key (or adds one), so every other
// byte of a file that another program wrote stays as it was, CRLF line ends included.
//
// A write is atomic and runs under an exclusive `flock` across its read-modify-write, so two programs
// writing one file never lose each other's keys and a failed or interrupted write leaves the old file
// whole. Writes go through `AtomicFileWriter`, so its `failNextRename` hook makes the next one fail.
//
// A process reads each file once and keeps it in memory: a read goes to the disk only the first
// time. A write goes to the file at once and leaves this process seeing the file as the write left
// it, with whatever other programs wrote before. Their later changes are seen after
// `checkPrivateProfiles`, which a program calls when it regains the user's focus; it is safe to
// call from any thread, as every operation here is.
#pragma once

#include "platform/core/export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace znl {

/// The file name of the system profile in the Windows directory.
inline constexpr const char* kSystemProfileName = "system.ini";

/// The "Windows directory": `$XDG_CONFIG_HOME/zanola`, or `~/.config/zanola`. None when neither
/// variable nor the user's home directory is known. The first write of a file in it creates it.
ZNL_PLATFORM_API std::optional<std::string> windowsDirectory();

/// Where the profile operations keep `file`: a name without '/' lives in the Windows directory,
/// anything else is a path of its own. None for an empty name or without a Windows directory.
ZNL_PLATFORM_API std::optional<std::string> privateProfilePath(const char* file);

/// The value of `key` in `section` of `file`, or `defaultValue` (null: "") when the file, the
/// section or the key is missing. With a null `key`: the names of the section's keys, each followed
/// by a NUL, with one more NUL at the end. With a null `section`: the section names in that form.
ZNL_PLATFORM_API std::string getPrivateProfileString(const char* section, const char* key,
                                                     const char* defaultValue, const char* file);
/// The leading optional sign and decimal digits of the value (saturated to the range of int), or
/// `defaultValue` when the key is missing or its value does not start with a number.
ZNL_PLATFORM_API int getPrivateProfileInt(const char* section, const char* key, int defaultValue,
                                          const char* file);
/// Sets `key` of `section` to `value`; a null `value` deletes the key, a null `key` the whole
/// section. False, with the file left as it was, when the file cannot be replaced, when `section`
/// is null, or when a name or value would break the file's lines (a line end in it, an '=' in a
/// key, a ']' in a section name). Deleting what is not there succeeds and writes nothing.
[[nodiscard]] ZNL_PLATFORM_API bool writePrivateProfileString(const char* section, const char* key, const char* value,
                                                const char* file);

/// Replaces `destination` with a byte-for-byte copy of `source`, atomically and under the lock of
/// a write. False, leaving the destination as it was, when the source cannot be read.
[[nodiscard]] ZNL_PLATFORM_API bool copyPrivateProfile(const char* source, const char* destination);

/// The key names of `section` in file order (first spelling of each), the list form as a vector.
ZNL_PLATFORM_API std::vector<std::string> privateProfileKeys(const char* section, const char* file);
/// The section names of `file` in file order (first spelling of each).
ZNL_PLATFORM_API std::vector<std::string> privateProfileSections(const char* file);

/// Looks at every profile file this process has read (its identity, size and modification time)
/// and reads again those that another program changed, created or removed since.
ZNL_PLATFORM_API void checkPrivateProfiles();
/// The same for `file` alone, for a question about the file as it is now (read it when this
/// process has not read it yet).
ZNL_PLATFORM_API void checkPrivateProfile(const char* file);

/// Test hook: how many times the operations here have opened or looked at a profile file (`open`,
/// `stat`) in this process so far.
ZNL_PLATFORM_API std::uint64_t privateProfileFileAccesses();

/// The same operations on the system profile, `system.ini` in the Windows directory.
ZNL_PLATFORM_API std::string getProfileString(const char* section, const char* key, const char* defaultValue);
ZNL_PLATFORM_API int getProfileInt(const char* section, const char* key, int defaultValue);
[[nodiscard]] ZNL_PLATFORM_API bool writeProfileString(const char* section, const char* key, const char* value);

} // namespace znl
