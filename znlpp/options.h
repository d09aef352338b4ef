// The command line of znlpp: what to process, under which settings, and how to print the result.
#pragma once

#include "preprocess/run_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace znl::pp {

/// What goes to the output.
enum class OutputForm { States, Visible, Symbols, Blocks, Json };

/// The answer to "Don't know how to do evaluation.".
enum class UnknownPolicy { True, False, Abort };

/// The answer to every yes/no question ("Ignore error and continue?" and its kind).
enum class ErrorPolicy { Continue, Stop };

struct Options {
    std::string file;
    /// `-D` entries as "NAME" or "NAME=VALUE", in command-line order.
    std::vector<std::string> defines;
    /// `-U` names, in command-line order.
    std::vector<std::string> undefines;
    /// `-I` directories as given, in order.
    std::vector<std::string> includeDirectories;
    /// `-iquote` directories: searched before the others, by quoted includes only in full mode.
    std::vector<std::string> quoteDirectories;
    /// `--from-compiler`: the compiler's command, split into words later.
    std::optional<std::string> fromCompiler;
    std::optional<std::string> workingDirectory;
    /// `--compile-commands FILE`, or `-p DIR` as DIR/compile_commands.json.
    std::optional<std::string> compileCommands;
    /// Searched after the compiler's directories (`-idirafter` of a compilation database entry).
    std::vector<std::string> afterDirectories;
    std::optional<std::string> preinclude;
    std::optional<std::string> compiler;
    std::optional<std::string> compilerFile;
    std::optional<std::string> profile;
    std::optional<std::string> outputFile;
    /// Set only when the option was given, so that a profile's own value stays otherwise.
    /// `--expressions`: full or classic conditions; by default full with `--from-compiler`.
    std::optional<ExpressionMode> expressions;
    /// `-x c` or `-x c++`; by default the file's ending tells (`.cpp`, `.hpp`, …).
    std::optional<bool> cplusplus;
    bool includeFiles = false;
    bool systemIncludeFiles = false;
    UnknownPolicy unknown = UnknownPolicy::False;
    ErrorPolicy onError = ErrorPolicy::Stop;
    OutputForm form = OutputForm::States;
    /// `--why LINE`: print why that line of the file is shown or hidden instead.
    std::optional<std::uint16_t> whyLine;
    /// `--why FILE:LINE`: the line is one of FILE, a file the run included.
    std::optional<std::string> whyFile;
    bool help = false;
    bool version = false;
};

/// Reads `argv[1]` … `argv[argc - 1]`. False with `problem` set (one line, no program name) for a
/// usage error; `--help` anywhere succeeds at once with `help` set.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& problem);

/// Whether `text` is a C identifier: a letter or '_', then letters, digits and '_'.
bool isIdentifier(const std::string& text);

} // namespace znl::pp
