// Compilation databases (compile_commands.json): finding one for a file, its entry for the file,
// and what a preprocessing run takes from the entry's compiler command.
#pragma once

#include "preprocess/macro_option.h"

#include <optional>
#include <string>
#include <vector>

namespace znl {

/// One entry of a database, with its paths made absolute.
struct CompileEntry {
    std::string directory;
    std::string file;
    /// The command's words, the compiler first (`arguments` as given, or `command` split as a
    /// shell would, without one).
    std::vector<std::string> arguments;
};

/// What a preprocessing run takes from an entry. Paths are absolute (taken from `directory`).
struct CompileSettings {
    std::string compiler;
    std::string directory;
    std::vector<MacroOption> macros;
    std::vector<std::string> quoteDirectories;  ///< `-iquote`
    std::vector<std::string> includeDirectories; ///< `-I`
    std::vector<std::string> systemDirectories;  ///< `-isystem`
    std::vector<std::string> afterDirectories;   ///< `-idirafter`
    std::vector<std::string> includeFiles;       ///< `-include`, in order
    std::vector<std::string> macroFiles;         ///< `-imacros`, in order
    std::string standard;                        ///< the value of `-std=`, or empty
    std::string language;                        ///< the value of `-x`, or empty
    bool noStandardIncludes = false;             ///< `-nostdinc`
    /// The options that change what the compiler predefines or where it looks for headers, from
    /// an allow-list (`-std=`, known `-m…` and `-f…`, `-O…`, `-pthread`, `--target`, `--sysroot`, …),
    /// to ask the compiler with; nothing that makes it load or run other code.
    std::vector<std::string> compilerOptions;
    /// The words that could matter but are not on the allow-list (`-fplugin=x.so`, `-B dir`,
    /// `@file`, an unknown option), as they stood; left out, for a warning to name.
    std::vector<std::string> leftOut;
};

/// Reads the options of a command (its words, the compiler first); relative paths are taken from
/// `directory`.
CompileSettings compileSettings(const std::vector<std::string>& arguments, const std::string& directory);


class CompilationDatabase {
public:
    /// Reads the database at `path`. None with `*error` set ("FILE: line N: what", or an entry that
    /// lacks its `directory`, `file` or command) when it cannot be used.
    static std::optional<CompilationDatabase> read(const std::string& path, std::string* error);

    const std::vector<CompileEntry>& entries() const { return entries_; }

    /// The entry for `file` (an absolute path): its own, else for a header the entry of a source
    /// file that reaches it (a source of the same name beside it first, then the first source in
    /// the database's order whose includes lead to the header through any chain of headers, each
    /// include found as gcc finds it with the source's `-iquote`, `-I`, `-isystem` and
    /// `-idirafter`, whatever the conditions around it); null when none is known.
    const CompileEntry* entryFor(const std::string& file) const;

private:
    std::vector<CompileEntry> entries_;
};

/// The compile_commands.json for `file`: in its directory or a parent, or in a `build/` beneath
/// one of them, nearest first. Empty when there is none.
std::string findCompilationDatabase(const std::string& file);

} // namespace znl
