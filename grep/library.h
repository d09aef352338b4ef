// The exported face of libZNLREG: grep sessions, their settings, the grep dialog and time slices.
//
// Clients bind these 17 functions by name at run time (viewer/shell/grep_engine_binding.h); they
// include this header only for the types. Every function that takes a session does nothing and
// answers 0 or null for a null session.
#pragma once

#include <cstdint>

#define ZNLREG_API __attribute__((visibility("default")))

namespace znl::grep {
struct Session;
}

extern "C" {

/// The client's notification callback: (session, event code, 32-bit value, pointer-wide value);
/// the answer counts only for `kNotifyStarting`. The value is a line number, and lines count in 32 bits.
typedef std::uint16_t (*REGNotifyCallBack)(znl::grep::Session* session, std::uint16_t code, std::uint32_t value,
                                           std::intptr_t data);

/// The library's version, 0x0210.
ZNLREG_API std::uint32_t REGGetVersion();
/// Null when a client built for `version` can use the library, else the reason as a constant text.
ZNLREG_API const char* REGCheckCompatibility(std::uint32_t version);
/// A new session with every field zero, or null without memory.
ZNLREG_API znl::grep::Session* REGCreateSession();
/// Destroys the session's dialog if one exists, then the session. Never while it is working.
ZNLREG_API void REGDeleteSession(znl::grep::Session* session);
/// Shows the grep dialog modal over `owner` (a `QWidget*` or null) and returns when it closed: 1,
/// or 0 when the session is null, already has a dialog, or no dialog could be made. A nonzero
/// `start` begins searching at once.
ZNLREG_API int REGDoModal(znl::grep::Session* session, void* owner, int minimizeBox, int start);
/// Shows the grep dialog modeless and returns it (a `QWidget*`), or null.
ZNLREG_API void* REGCreateModeless(znl::grep::Session* session, void* owner, void* parent, int minimizeBox);
ZNLREG_API std::intptr_t REGGetUserData(znl::grep::Session* session);
/// Returns the previous value.
ZNLREG_API std::intptr_t REGSetUserData(znl::grep::Session* session, std::intptr_t value);
/// Writes the eight keys to `section` of `profileFile` (null: the system profile); 1 when every
/// key was written.
ZNLREG_API int REGWriteSettings(znl::grep::Session* session, const char* profileFile, const char* section);
ZNLREG_API void REGReadSettings(znl::grep::Session* session, const char* profileFile, const char* section);
/// Options, pattern, filters and directory from a command line ("-0 -1 -c -r -s -d dir pattern masks").
ZNLREG_API void REGReadCommandLine(znl::grep::Session* session, const char* commandLine);
/// The directory now set; a directory that cannot be entered keeps the old one, null takes the
/// current directory. A relative path counts from the session's old directory.
ZNLREG_API const char* REGSetDirectory(znl::grep::Session* session, const char* directory);
/// The stored copy, or null for an empty text.
ZNLREG_API const char* REGSetFilters(znl::grep::Session* session, const char* filters);
ZNLREG_API const char* REGSetPattern(znl::grep::Session* session, const char* pattern);
/// Returns the previous callback.
ZNLREG_API REGNotifyCallBack REGSetNotifyCallBack(znl::grep::Session* session, REGNotifyCallBack callBack);
/// 1 while a search runs.
ZNLREG_API int REGIsWorking(znl::grep::Session* session);
/// Works on a running search for a few milliseconds (the session's slice budget), or to its end.
ZNLREG_API void REGTimeSlice(znl::grep::Session* session);

} // extern "C"

namespace znl::grep {

inline constexpr std::uint32_t kLibraryVersion = 0x0210;
inline constexpr const char* kLibraryOlder = "RE Grep DLL is rather old!";
inline constexpr const char* kLibraryNewer = "RE Grep DLL is rather new!";
/// What a client's binding answers when the library cannot be loaded, or its start refused.
inline constexpr const char* kEngineLoadFailed = "Failed to load ZNLREG.dll!";

/// Notification codes of the callback.
enum : std::uint16_t {
    kNotifyPicked = 100,   ///< a result line was double-clicked: value the line (0: a file line), data the path
    kNotifyDestroyed = 101, ///< a modeless dialog goes away; the session's dialog is already null
    kNotifyStarting = 102, ///< a modeless dialog's search is about to start; the answer is its run mode
    kNotifyFinished = 103, ///< a modeless dialog's search has finished
};

/// Answers to `kNotifyStarting`: how the search runs.
enum : std::uint16_t {
    kRunRefused = 0,      ///< the search does not start
    kRunBySlices = 1,     ///< starts and returns; the client calls REGTimeSlice while REGIsWorking
    kRunAllWindows = 2,   ///< runs in a loop that keeps every window alive
    // Any other answer runs it in a loop that keeps only the grep dialog alive.
};

} // namespace znl::grep
