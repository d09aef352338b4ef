// The message box kinds that every part of the system uses, with their fixed captions and icons.
#pragma once

#include "platform/core/ui.h"

#include <string>

namespace znl {

inline constexpr const char* kErrorCaption = "ERROR";
inline constexpr const char* kNoteCaption = "Note";
inline constexpr const char* kQuestionCaption = "Question";
inline constexpr const char* kOutOfMemoryText = "Out of memory!";
/// A file, the profile among them, that could not be written; "%s" is its full path.
inline constexpr const char* kCannotWriteFileText = "Cannot write to file [%s].";
inline constexpr const char* kWarningCaption = "WARNING";
inline constexpr const char* kUnstableText = "Zanola is unstable! Exit the program as soon as possible!";

ZNL_PLATFORM_API void showError(const std::string& text, WindowHandle owner = nullptr);
ZNL_PLATFORM_API void showNote(const std::string& text, WindowHandle owner = nullptr);
/// True when the user answered Yes.
ZNL_PLATFORM_API bool askYesNo(const std::string& text, WindowHandle owner = nullptr);
/// Yes, No or Cancel.
ZNL_PLATFORM_API BoxAnswer askYesNoCancel(const std::string& text, WindowHandle owner = nullptr);
/// The error box "Out of memory!".
ZNL_PLATFORM_API void showOutOfMemory(WindowHandle owner = nullptr);
/// The instability warning; only the first three requests of a run show it.
ZNL_PLATFORM_API void warnUnstable();

/// `printf`-style formatting into a `std::string`, for the messages that carry a name or number.
ZNL_PLATFORM_API std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

} // namespace znl
