// Turning znlpp's options into the settings of one full run.
#pragma once

#include "preprocess/run.h"
#include "document/compiler_query.h"
#include "znlpp/options.h"

#include <string>

namespace znl::pp {

/// How preparing a run ended, as an exit status.
enum class SetupResult { Ready = 0, Failed = 1, UsageError = 2 };

/// Writes what the include search and the predefines library read into the process's profile
/// (which must be the one of znlpp's isolated configuration home, znlpp/isolated_config_home.h): the working directory (given, else the profile's, else the
/// directory of the input file), the include directories (the profile's, then `-I`, then the
/// compiler's), and the compiler system with its file. Fills `settings` from the profile with the
/// options on top: defines and undefines appended to the profile's, of any length; a foreground
/// run that keeps its symbol table. Relative paths of the command line are taken from the current
/// directory. `problem` is set unless the result is `Ready`.
/// Whether the run reads C++: `-x c++`, else a C++ file ending or a C++ driver of `--from-compiler`.
bool readsCplusplus(const Options& options);

SetupResult prepareRun(const Options& options, const CompilerFacts& compiler, RunSettings& settings,
                       std::string& problem);

} // namespace znl::pp
