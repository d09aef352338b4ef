// The texts printing shows, each in one place.
#pragma once

namespace znl::print_messages {

// Holds the wording of the boxes that printing shows, as inline constants that several source
// files can share.
inline constexpr const char* kNoFontQuestion = "Font is not selected.\nContinue with system screen font?";
inline constexpr const char* kNothingToPrint = "Nothing to print.";
inline constexpr const char* kFontTooLarge = "Font too large to fit on page!";
// The arguments must follow this order: layout name, three unsigned numbers, then kWrappingNeeded
// or an empty string, which is why that text ends its own line.
inline constexpr const char* kConfirmLayout =
    "Layout: %s\nNumber of chars. per line: %u  (required: %u)\nNumber of lines per page: %u\n%sContinue to print?";
inline constexpr const char* kWrappingNeeded = "Line wrapping is necessary.\n";
inline constexpr const char* kUserAbort = "User abort.";
inline constexpr const char* kNotEnoughMemory = "Not enough memory.";
inline constexpr const char* kOutOfDisk = "Out of memory!";
inline constexpr const char* kPrintingFailure = "Printing failure.";

} // namespace znl::print_messages
