// The command line of znlpp: what to process, under which settings, and how to print the result.
#pragma once

#include "preprocess/macro_option.h"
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
    /// The input files in command-line order; "-" is standard input.
    std::vector<std::string> files;
    /// The file of the run being prepared: one of `files` (standard input as its copy).
    std::string file;
    /// `file` is the copy of standard input: its includes are looked for from the current
    /// directory, not from the copy's.
    bool standardInput = false;
    /// `-D` and `-U`, in command-line order (`-D` text "NAME", "NAME=TOKENS" or "F(x)=TOKENS").
    std::vector<MacroOption> macros;
    /// `-I` directories as given, in order.
    std::vector<std::string> includeDirectories;
    /// `-isystem` directories as given, in order: searched after every `-I`, as gcc does.
    std::vector<std::string> systemDirectories;
    /// `-iquote` directories: searched before the others, by quoted includes only in full mode.
    std::vector<std::string> quoteDirectories;
    /// The installed compiler's command (`--from-compiler`, split into words later).
    std::optional<std::string> fromCompiler;
    /// The same without the compilation database's options, to ask when it rejects them.
    std::optional<std::string> fromCompilerWithoutDatabase;
    /// `--no-compiler`: no installed compiler, not even the default `cc`.
    bool noCompiler = false;
    /// Options handed to the installed compiler because they change what it predefines (`-std=`).
    std::vector<std::string> compilerOptions;
    /// `-nostdinc`: the compiler's own include directories are not searched.
    bool noStandardIncludes = false;
    /// `-std=`, which also tells the language.
    std::optional<std::string> standard;
    std::optional<std::string> workingDirectory;
    /// `--compile-commands FILE`, or `-p DIR` as DIR/compile_commands.json.
    std::optional<std::string> compileCommands;
    /// Searched after the compiler's directories (`-idirafter`).
    std::vector<std::string> afterDirectories;
    std::optional<std::string> preinclude;
    /// `-imacros` and `-include` files, each in command-line order.
    std::vector<std::string> macroFiles;
    std::vector<std::string> forcedIncludes;
    std::optional<std::string> compiler;
    std::optional<std::string> compilerFile;
    std::optional<std::string> profile;
    std::optional<std::string> outputFile;
    /// Set only when the option was given, so that a profile's own value or the default stays
    /// otherwise. `--expressions`: full or classic conditions.
    std::optional<ExpressionMode> expressions;
    /// `-x c` or `-x c++`; by default `-std=` or the file's ending tells (`.cpp`, `.hpp`, …).
    std::optional<bool> cplusplus;
    /// `--include-files` / `--no-include-files` and the same for system includes.
    std::optional<bool> includeFiles;
    std::optional<bool> systemIncludeFiles;
    UnknownPolicy unknown = UnknownPolicy::False;
    ErrorPolicy onError = ErrorPolicy::Stop;
    OutputForm form = OutputForm::States;
    /// `--why LINE`: print why that line of the file is shown or hidden instead.
    std::optional<std::uint32_t> whyLine;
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
