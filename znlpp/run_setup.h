// Turning znlpp's options into the settings of one full run.
#pragma once

#include "preprocess/run.h"
#include "document/compiler_query.h"
#include "znlpp/options.h"

#include <string>

namespace znl::pp {

/// How preparing a run ended, as an exit status.
enum class SetupResult { Ready = 0, Failed = 1, UsageError = 2 };

/// Chooses the installed compiler of the run into `options.fromCompiler`: the one given (or the
/// compilation database's), none with `--no-compiler` or `--compiler`, the profile's
/// `InstalledCompiler` with `--profile`, else `cc` when one is on PATH. The command line's
/// `-std=` is added to its command. Reads the profile in use.
void chooseInstalledCompiler(Options& options);

/// Whether the run reads C++: `-x c++`, else a `-std=` of C++, a C++ file ending or a C++ driver
/// of `--from-compiler`.
bool readsCplusplus(const Options& options);

/// The checks of the command line's paths before any run: a `--working-directory` that is not a
/// directory fails; a `--preinclude`, `-include` or `-imacros` file that cannot be read is
/// reported and, as `--on-error` says, fails or is left out of `options`.
bool checkCommandLinePaths(Options& options, std::string& problem);

/// Writes the compiler system of `--compiler` with its file into the process's profile (the one
/// of znlpp's isolated configuration home, znlpp/isolated_config_home.h), where the predefines
/// library reads it, and fills `settings` from the profile with the options on top: the working
/// directory (given, else the profile's, else the directory of the input file), the include
/// directories (the profile's, then `-I`, then the compiler's unless `-nostdinc`, then
/// `-idirafter`), the command
/// line's macros and files after the profile's, the expression mode (full with an installed
/// compiler or with neither a compiler system nor a profile, classic otherwise), both kinds of
/// include unless turned off (or, with `--profile`, as the profile says), a foreground run that
/// keeps its symbol table. Relative paths of the command line are taken from the current
/// directory. `problem` is set unless the result is `Ready`.
SetupResult prepareRun(const Options& options, const CompilerFacts& compiler, RunSettings& settings,
                       std::string& problem);

} // namespace znl::pp
