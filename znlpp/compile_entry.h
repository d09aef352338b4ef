// Taking a file's entry of a compilation database into znlpp's options.
#pragma once

#include "znlpp/options.h"

#include <string>

namespace znl::pp {

/// Reads `--compile-commands` and puts the entry of the input file (its own, or that of a source
/// file that includes it) into `options`: the compiler for `--from-compiler` (unless
/// `--no-compiler`) with the options that change its macros, `-D`/`-U` in their order before
/// those of the command line (which win), `-iquote`, `-I`,
/// `-isystem` before and `-idirafter` after the compiler's directories, `-imacros` and
/// `-include`, the language from `-x` or `-std`, both kinds of include on unless the command line
/// turned one off. False with `problem` set when the database cannot be read or has no entry for
/// the file.
bool applyCompileCommands(Options& options, std::string& problem);

} // namespace znl::pp
