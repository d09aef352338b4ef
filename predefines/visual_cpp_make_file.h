// The predefined-macro entries that the compiler flags of a Visual C++ make file (*.mak) produce.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace znl::predefines {

inline constexpr const char* kMakeFileNotFoundText = "MSVC Make file %s not found.";
inline constexpr const char* kMakeFileNotRecognizedText = "MSVC Make file %s not recognized.";

/// The entries of the flags text after the '=' of one "CFLAGS_" line, in the order they stand;
/// a '/' inside double quotes (a path such as /Fo"out/dir") begins no option.
std::vector<std::string> flagEntries(std::string_view flags);

/// The entries of every "CFLAGS_D_" line (`debug`) or "CFLAGS_R_" line (release) of the make file
/// at `path`, read up to the first "CFLAGS_" line of another kind or without '='. A file that cannot
/// be opened gets the note "MSVC Make file %s not found.", one without a used line the note
/// "MSVC Make file %s not recognized.".
std::vector<std::string> readVisualCppMakeFile(const std::string& path, bool debug);

} // namespace znl::predefines
