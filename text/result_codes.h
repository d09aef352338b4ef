// Result codes of loading, saving and processing, and the box that reports each.
#pragma once

#include <string>

namespace znl {

enum ResultCode : int {
    kDone = 0,
    kStopped = 1, ///< stopped after a report was already shown
    kCannotOpen = 2,
    kCannotWrite = 3,
    kFileEmpty = 4, ///< a note; counts as success
    kLineTooLong = 5,
    kOutOfMemory = 6,
    kUserAbort = 7,
};

/// Codes 0 and 4 count as success.
inline bool succeeded(int code) { return code == kDone || code == kFileEmpty; }

/// The message of a code ("" for 0 and 1); `path` fills the "[%s]" of codes 2 and 3.
std::string resultMessage(int code, const std::string& path);

/// Shows the message of a code in its box (error, or the note of code 4) and returns `succeeded`.
bool showResult(int code, const std::string& path);

} // namespace znl
