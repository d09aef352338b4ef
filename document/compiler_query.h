// What an installed compiler predefines and where it looks for system headers, read from its output.
#pragma once

#include "platform/core/program_output.h"
#include "preprocess/macro_option.h"

#include <string>
#include <string_view>
#include <vector>

namespace znl {

/// A macro of the compiler that its define-string entries leave out, and why.
struct LeftOutMacro {
    std::string name;
    const char* reason; ///< "its value holds ';'" and the like
};

struct CompilerFacts {
    /// Define-string entries, "NAME" or "NAME=VALUE", in the order the compiler printed them.
    std::vector<std::string> defineEntries;
    /// The `#include` search list, quote-only directories first, in search order.
    std::vector<std::string> includeDirectories;
    /// Macros the define string cannot carry: a value with ';' outside literals, an unclosed quote
    /// or a NUL byte, or a name that starts with a digit.
    std::vector<LeftOutMacro> leftOut;
    /// The function-like macros as `-D` options (`__INT64_C(c)=c ## L`): a define string has no
    /// parameters.
    std::vector<MacroOption> functionMacros;
    /// The words of the command as it was asked (with `-x c++` for C++), to ask it more.
    std::vector<std::string> command;

    /// The define entries joined into one define string.
    std::string defineString() const;
};

/// Adds what a compiler's `-dM -E -v -` output tells to `facts`; entries that would break the
/// define string go to `leftOut` instead.
void readCompilerFacts(const ProgramOutput& output, CompilerFacts& facts);

/// Runs `command` (split into words, no shell) once as `command -dM -E -v -`, which prints what
/// `command -dM -E -` and `command -E -v -` print: the `#define` lines on standard output and, on
/// standard error, the directories between "search starts here:" and "End of search list.".
/// False with `problem` set when a run fails or prints nothing usable.
/// With `cplusplus` (or a C++ driver, a command whose program name holds "++") the compiler is
/// asked about C++ (`-x c++`), whose macros and search list differ from C's.
[[nodiscard]] bool queryCompiler(const std::string& command, CompilerFacts& facts, std::string& problem, bool cplusplus = false);
/// The same for a command given as its words.
[[nodiscard]] bool queryCompiler(std::vector<std::string> words, CompilerFacts& facts, std::string& problem, bool cplusplus = false);

/// Whether `command`'s program is a C++ driver (`g++`, `clang++`, `x86_64-linux-gnu-g++-12`).
bool isCppDriver(const std::string& command);
/// The same for the program's name or path alone.
bool isCppProgram(const std::string& program);

/// Whether `program`, the first word of a compilation database's command, may be started: a C or
/// C++ compiler driver by its name (compiler_options.h) and the file that PATH runs under that
/// name. A relative PATH entry does not count: it names a place in the tree at hand.
bool isInstalledCompiler(const std::string& program);

/// The note for a database's compiler that is not started, naming the one asked in its place
/// (`instead`, or none when empty).
std::string refusedCompilerWarning(const std::string& database, const std::string& program, const std::string& instead);

/// The note for the words of a database's command that were left out; empty without any.
std::string leftOutWarning(const std::string& database, const std::vector<std::string>& words);

/// Whether the file's ending names C++ source (a `.h` is C unless the command says otherwise).
bool isCppFileName(std::string_view file);


} // namespace znl
