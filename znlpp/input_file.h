// The checks of the input file that the run's own messages would not explain.
#pragma once

#include <string>

namespace znl::pp {

/// Whether `path` can be opened for reading as a file: false with `problem` set to the reason
/// ("No such file or directory", "Permission denied", "Is a directory") and the path.
bool checkInputFile(const std::string& path, std::string& problem);

/// Copies everything on standard input to a new file `path`. False with `problem` set when it
/// cannot be read or written.
bool copyStandardInput(const std::string& path, std::string& problem);

} // namespace znl::pp
