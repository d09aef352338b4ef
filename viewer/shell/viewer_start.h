// The viewer program from its first instruction to its exit status.
#pragma once

#include <string>

namespace znl {

/// The load-time libraries' refusal, or "" when both fit: the predefines library first, then the
/// regular-expression library with the size of its record as the viewer knows it.
std::string libraryRefusal();

/// The directory of sample.txt and the help: ../share/zanola beside the program when that exists
/// (an installed program), else the program's own directory (the build tree).
std::string programHomeDirectory(const std::string& programDirectory);

/// Runs the viewer with the program's arguments; the exit status.
int runViewer(int argc, char** argv);

} // namespace znl
