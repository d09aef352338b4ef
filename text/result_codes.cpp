// Messages of the result codes.
#include "text/result_codes.h"

#include "platform/core/message_boxes.h"

namespace znl {

std::string resultMessage(int code, const std::string& path) {
    switch (code) {
    // The empty text keeps `showResult` silent: a stopped operation has already shown its own
    // report.
    case kDone:
    case kStopped: return "";
    case kCannotOpen: return format("Cannot open file [%s].", path.c_str());
    case kCannotWrite: return format(kCannotWriteFileText, path.c_str());
    case kFileEmpty: return "File is empty.";
    case kLineTooLong: return "One or more lines are too long.";
    case kOutOfMemory: return "Out of memory.";
    case kUserAbort: return "User abort.";
    default: return "Unknown error.";
    }
}

bool showResult(int code, const std::string& path) {
    const std::string message = resultMessage(code, path);
    // Tested first because code 4 has a text too and would otherwise appear as an error. Code 1
    // shows nothing yet returns false; an unlisted code shows "Unknown error." and returns false.
    if (code == kFileEmpty)
        showNote(message);
    else if (!message.empty())
        showError(message);
    return succeeded(code);
}

} // namespace znl
