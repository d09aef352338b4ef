// The settings one preprocessing run works under, read once when it starts.
#pragma once

#include "preprocess/macro_option.h"
#include "preprocess/symbol_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace znl {

class ConditionQuestions;

/// How a run reads the conditions of `#if` and `#elif`.
enum class ExpressionMode : std::uint8_t {
    /// The evaluator of the 16-bit compilers of the predefines library's systems: 32-bit
    /// arithmetic, object-like macros only. Their headers were written for it.
    Classic,
    /// As today's compilers read them (preprocess/full_condition.h), for an installed compiler.
    Full,
};

/// A run takes its settings once, at its start, so that a setting changed while a run goes on in
/// the background applies to the next run; nothing of a run reads the profile after that.
///
/// A plain record: a caller that is not the viewer (a command-line tool, a test) fills it as it
/// likes. New settings of a run go here, read in `fromProfile`.
struct RunSettings {
    /// The profile file name handed to the compiler predefines library, which keeps its own
    /// settings there.
    std::string profileName;
    bool deleteSymbolListBeforeProcess = false;
    /// Only the blocks and the visible map stay after a successful run.
    bool deleteSymbolListAfterProcess = false;
    std::uint32_t symbolHashTableSize = SYMBOL_TABLE::kDefaultSize;
    bool doPreincludeFile = false;
    std::string preincludeFile;
    bool processIncludedFiles = false;
    bool processSystemIncludedFiles = false;
    /// Define strings (preprocess/define_string_symbols.h), of any length.
    std::string userDefines;
    std::string userUndefines;
    /// The `-D` and `-U` of a command line or a compilation database entry, entered in their
    /// order after the user's define strings.
    std::vector<MacroOption> commandLineMacros;
    /// gcc's `-imacros` and `-include` files, in that order: processed after the preinclude file
    /// as it is, so that their macros are in force before the document. The caller gives a file
    /// found in its working directory as a full path; in full mode a relative name is looked for
    /// along the quoted include's chain, as gcc looks for it.
    std::vector<std::string> commandLineIncludes;
    /// Read by the caller that makes the run's background control (preprocess/run.h).
    bool processBackgroundInitially = true;
    /// The first include directory; relative include directories are taken from it. In full mode
    /// it is not searched: compilers search only the directories they are given.
    std::string workingDirectory;
    /// Full mode: where the document's quoted includes look first, when not the document's own
    /// directory (the current directory for a copy of standard input, as compilers read it).
    std::string documentDirectory;
    /// Include directories separated by ';' (preprocess/include_search.h).
    std::string includeDirectories;
    /// gcc's system directories, searched after the include directories: `-isystem`, the
    /// installed compiler's own, then `-idirafter`. In full mode an include directory that is one
    /// of them too is searched in its place here, as gcc does.
    std::vector<std::string> systemDirectories;
    /// Searched before the include directories, in full mode for quoted includes only (`-iquote`
    /// of a compiler command); relative ones are taken from the working directory.
    std::vector<std::string> quoteDirectories;
    /// An installed compiler's command (`cc`, `clang++ -std=c++20`) whose macros, search list and
    /// answers the run takes; empty: the predefines library's compiler system.
    std::string installedCompiler;
    /// Full with an installed compiler, classic otherwise; a caller may choose either.
    ExpressionMode expressionMode = ExpressionMode::Classic;
    /// The files are C++ (full mode: `true`, `and`, digit separators, raw strings).
    bool cplusplus = false;
    /// Full mode: the compiler's `-std=` value (empty: its default), which decides trigraphs,
    /// `//` comments and `#elifdef` (preprocess/language_standard.h).
    std::string standard;
    /// Full mode: the installed compiler's answers to `__has_attribute` and its kin (null: all
    /// 0); must outlive the run. `__has_include` is answered by the include search.
    ConditionQuestions* compilerAnswers = nullptr;

    /// The settings of the profile file in use.
    static RunSettings fromProfile();
};

} // namespace znl
