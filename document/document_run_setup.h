// What a full run of one file takes as the viewer makes it: the profile's settings, with the
// installed compiler of `InstalledCompiler` and the file's entry of a compilation database.
#pragma once

#include "document/compiler_answers.h"
#include "document/compiler_query.h"
#include "platform/core/memory.h"
#include "preprocess/compiler_predefines.h"
#include "preprocess/run_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace znl {

class PROCESSED_DOCUMENT;

class DocumentRunSetup {
public:
    /// Reads the settings for a run of the file at `path` (empty: a document without a file).
    ///
    /// Unless `UseCompileCommands` is off, the file's entry of the nearest compile_commands.json
    /// (its own, or that of a source file that includes it) adds its `-D`/`-U` in order, its
    /// `-iquote`, `-I`, `-isystem` and `-idirafter` directories, its `-imacros` and `-include`
    /// files, its language, and its directory as the working directory.
    /// Its compiler is asked when it is a C or C++ compiler and the program that its name finds on
    /// PATH (a database is part of the tree being read, so a program of that tree is never
    /// started); else the installed compiler is asked. Either is asked with the entry's options
    /// of the allow-list (compiler_options.h) only; the other words that could matter are named in
    /// a note, once a session. A compiler that rejects those options is asked again without them.
    ///
    /// With a compiler to ask (`InstalledCompiler`, or the entry's): its macros in place of the
    /// compiler system's, its search list after the include directories, its `__has_*` answers
    /// and full expressions; C++ (asked with `-x c++`) as the entry's `-x` or `-std=` says, else for
    /// a C++ file ending (the file's, or that of the source whose entry a header takes) or a C++
    /// driver. A compiler that cannot be asked is told in an error box and gives
    /// false: the run must not start, since the compiler system's macros would answer otherwise
    /// than the compiler the user chose. A database that cannot be read is told in a note and left out.
    bool prepare(const std::string& path);
    /// The same for the document's file.
    bool prepare(const PROCESSED_DOCUMENT& document);

    RunSettings& settings() { return settings_; }
    /// The compiler's macros, or the predefines library's compiler system without a compiler.
    CompilerPredefines& predefines();

private:
    class CompilerMacros final : public CompilerPredefines {
    public:
        const char* createDefineString(const char*, const char*) override { return text.c_str(); }
        void freeDefineString() override {}
        const char* createUndefineString(const char*) override { return nullptr; }
        void freeUndefineString() override {}
        std::string text;
    };

    /// What an entry adds around the compiler's directories, and what it says of the language.
    struct EntryExtras {
        std::vector<std::string> before; ///< `-I`
        std::vector<std::string> system; ///< `-isystem`
        std::vector<std::string> after;  ///< `-idirafter`
        bool standard = true;            ///< the compiler's own directories too (no `-nostdinc`)
        std::optional<bool> cplusplus;   ///< what `-x` or `-std=` says
        bool cppSource = false;          ///< the entry's file is C++ (a header's includer)
        std::size_t databaseOptions = 0; ///< the entry's options at the end of the compiler's words
    };

    void takeEntry(const std::string& path, std::vector<std::string>& compiler, EntryExtras& extras);

    RunSettings settings_;
    CompilerFacts facts_;
    CompilerMacros macros_;
    Owned<CompilerAnswers> answers_;
    bool asksCompiler_ = false;
};

} // namespace znl
