// The flat face of libZNLRE, for clients that bind it by name at run time (the grep engine), and
// the version check that every client runs first.
#pragma once

#include "regex/regular_expression.h"

#include <cstdint>

extern "C" {

/// The library's version, 0x0210.
ZNLRE_API std::uint32_t REGetVersion();
/// Null when a client built for `version` with a record of `recordSize` bytes (0: no check) can use
/// the library, else the reason as a constant text.
ZNLRE_API const char* RECheckCompatibility(std::uint32_t version, std::uint16_t recordSize);
/// The modal about box, collapsed or expanded; `parent` is a `QWidget*` or null. 1 when closed with
/// "&Done", 2 when cancelled, -1 when the program runs no Qt application.
ZNLRE_API int REAbout(void* parent, int startExpanded);

/// A new expression, or null only when memory for the record runs out.
ZNLRE_API znl::REGULAR_EXPRESSION* RECreate(const char* pattern, int regularExpression);
ZNLRE_API int REParsed(znl::REGULAR_EXPRESSION* expression);
ZNLRE_API void REDelete(znl::REGULAR_EXPRESSION* expression);
ZNLRE_API const char* REGetError(znl::REGULAR_EXPRESSION* expression);
ZNLRE_API const char* REGetErrorMessage(znl::REGULAR_EXPRESSION* expression);
ZNLRE_API void RESetCaseSensitive(znl::REGULAR_EXPRESSION* expression, int caseSensitive);
/// 1 when `line` holds a match anywhere.
ZNLRE_API int REMatchLine(znl::REGULAR_EXPRESSION* expression, const char* line);
/// `searchLine` with the skip flag set; null result pointers are allowed.
ZNLRE_API int RESearchLine(znl::REGULAR_EXPRESSION* expression, const char* line, std::uint16_t start,
                           const char** matchStart, const char** matchEnd);
ZNLRE_API int RESearchLineBackward(znl::REGULAR_EXPRESSION* expression, const char* line, std::uint16_t start,
                                   const char** matchStart, const char** matchEnd);
ZNLRE_API char* RECreateReplaceString(znl::REGULAR_EXPRESSION* expression, const char* replaceTemplate);
ZNLRE_API void REDeleteReplaceString(znl::REGULAR_EXPRESSION* expression, char* replacement);

} // extern "C"

namespace znl::regex {
inline constexpr std::uint32_t kLibraryVersion = 0x0210;
inline constexpr const char* kLibraryOlder = "RE DLL is rather old!";
inline constexpr const char* kLibraryNewer = "RE DLL is rather new!";
inline constexpr const char* kRecordSizeDiffers = "RE Structure size is not compatible with DLL!";
} // namespace znl::regex
