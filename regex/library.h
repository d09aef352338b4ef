// The flat face of libZNLRE, for clients that bind it by name at run time (the grep engine), and
// the version check that every client runs first.
#pragma once

#include "regex/regular_expression.h"

#include <cstddef>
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

// The wide face: lines of any length given as (pointer, length), which need not end in a NUL and may
// hold NUL bytes, and positions as byte offsets into the line. Each answers 1 on a match, 0 on none
// (also for a null expression or line), and -1 on an error, whose text `REGetErrorMessage` gives:
// an unparsed expression, another operation in progress on this thread, or a pattern too complex
// for the line.

/// 1 when `line` holds a match anywhere.
ZNLRE_API int REMatchLineWide(znl::REGULAR_EXPRESSION* expression, const char* line, std::size_t length);
/// The leftmost match beginning at or after `start`; null result pointers are allowed.
ZNLRE_API int RESearchLineWide(znl::REGULAR_EXPRESSION* expression, const char* line, std::size_t length,
                               std::size_t start, std::size_t* matchStart, std::size_t* matchEnd);
/// The match whose last character lies nearest before or at `start` (the line's last character when
/// `start` lies beyond it), with the line counting as ending there.
ZNLRE_API int RESearchLineBackwardWide(znl::REGULAR_EXPRESSION* expression, const char* line, std::size_t length,
                                       std::size_t start, std::size_t* matchStart, std::size_t* matchEnd);
/// For searching a block of lines separated by '\n' without splitting it into lines first: the
/// first offset at or after `start` in `text[0, length)` whose line (from `start` on) holds a match
/// beginning at or behind the offset, or that the pattern is too complex for; `length` when no line
/// does (also for a null expression or text, or an expression that cannot be searched, whose
/// message `REGetErrorMessage` gives). No line between `start` and the offset's line holds a match,
/// so a caller searches the offset's line with the line functions and goes on behind it. The
/// block is scanned for the pattern's literals (its prefix, each alternative's prefix, or a run of
/// characters every match holds) or its first bytes, and `^`-anchored patterns are tried at line
/// starts only. It changes the expression's last match as a search does.
ZNLRE_API std::size_t REFindCandidateWide(znl::REGULAR_EXPRESSION* expression, const char* text, std::size_t length,
                                          std::size_t start);
/// The same search of a block, answering the line instead of the offset, as a search of a file
/// wants it: 1 when a line from `start` on holds a match, with the first such line's bounds in
/// `*lineStart` and `*lineEnd` (without its line end; null pointers are allowed); 0 when none does
/// (also for a null expression or text); -1 on an error, whose text `REGetErrorMessage` gives: the
/// pattern is too complex for the line whose bounds it gives (no line before it holds a match), or
/// the expression cannot be searched (both bounds are then `start`). A caller goes on behind the
/// line's '\n'. With `znl::regex::kCrLfLines` in `flags`, a CR right before a '\n' is part of the
/// line end, not of the line, for the match and for `$`, as in a file with CRLF line ends; a CR
/// anywhere else, also as the text's last byte, stays in its line. Without it, as
/// `REFindCandidateWide`, each line runs up to its '\n'.
ZNLRE_API int REFindLineWide(znl::REGULAR_EXPRESSION* expression, const char* text, std::size_t length,
                             std::size_t start, int flags, std::size_t* lineStart, std::size_t* lineEnd);

ZNLRE_API char* RECreateReplaceString(znl::REGULAR_EXPRESSION* expression, const char* replaceTemplate);
ZNLRE_API void REDeleteReplaceString(znl::REGULAR_EXPRESSION* expression, char* replacement);

} // extern "C"

namespace znl::regex {
inline constexpr std::uint32_t kLibraryVersion = 0x0210;
inline constexpr const char* kLibraryOlder = "RE DLL is rather old!";
inline constexpr const char* kLibraryNewer = "RE DLL is rather new!";
inline constexpr const char* kRecordSizeDiffers = "RE Structure size is not compatible with DLL!";

/// `REFindLineWide`'s flag for lines that end in CRLF or LF.
inline constexpr int kCrLfLines = 1;

/// The pattern syntax in one line, for the search bar, the grep dialog and `znlgrep --help`.
inline constexpr const char* kSyntaxSummary =
    ". any character, [a-z] [^a-z] class, * \\+ \\? \\{m,n\\} repeat, ^ $ line start/end, \\< \\> word "
    "start/end, \\(...\\) group, \\| or, \\1-\\9 the group's text again, \\. \\* \\[ \\\\ the character itself";
} // namespace znl::regex
