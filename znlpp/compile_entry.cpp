// The options of a compilation database entry, as znlpp's own.
#include "znlpp/compile_entry.h"

#include "document/compiler_query.h"
#include "platform/core/command_words.h"
#include "platform/core/paths.h"
#include "preprocess/compile_commands.h"
#include "znlpp/diagnostics.h"

namespace znl::pp {

bool applyCompileCommands(Options& options, std::string& problem) {
    std::string error;
    const auto database = CompilationDatabase::read(fullPath(*options.compileCommands).value_or(*options.compileCommands), &error);
    if (!database) {
        problem = error;
        return false;
    }
    const std::string file = fullPath(options.file).value_or(options.file);
    const CompileEntry* entry = database->entryFor(file);
    if (!entry) {
        problem = *options.compileCommands + ": no entry for " + file + " nor for a file that includes it";
        return false;
    }
    const CompileSettings settings = compileSettings(entry->arguments, entry->directory);
    // The database comes with the tree being read: its compiler runs only when it is a C or C++
    // compiler that PATH runs, else the installed cc is asked in its place.
    const bool own = isInstalledCompiler(settings.compiler);
    if (!own)
        report(Severity::Warning, refusedCompilerWarning(*options.compileCommands, settings.compiler, "cc"));
    if (const std::string leftOut = leftOutWarning(*options.compileCommands, settings.leftOut); !leftOut.empty())
        report(Severity::Warning, leftOut);
    std::string compiler = own ? quotedCommandWord(settings.compiler) : "cc";
    // Without its own directories a compiler prints an empty search list, which reads as a
    // failed query: the run leaves them out itself.
    for (const std::string& word : settings.compilerOptions)
        if (word != "-nostdinc")
            compiler += " " + quotedCommandWord(word);
    options.noStandardIncludes = options.noStandardIncludes || settings.noStandardIncludes;
    if (!options.noCompiler && compiler != (own ? quotedCommandWord(settings.compiler) : "cc"))
        options.fromCompilerWithoutDatabase = own ? quotedCommandWord(settings.compiler) : "cc";
    if (!options.noCompiler)
        options.fromCompiler = compiler;
    options.macros.insert(options.macros.begin(), settings.macros.begin(), settings.macros.end());
    options.quoteDirectories.insert(options.quoteDirectories.end(), settings.quoteDirectories.begin(),
                                    settings.quoteDirectories.end());
    options.includeDirectories.insert(options.includeDirectories.end(), settings.includeDirectories.begin(),
                                      settings.includeDirectories.end());
    options.systemDirectories.insert(options.systemDirectories.end(), settings.systemDirectories.begin(),
                                     settings.systemDirectories.end());
    options.afterDirectories.insert(options.afterDirectories.end(), settings.afterDirectories.begin(),
                                    settings.afterDirectories.end());
    options.macroFiles.insert(options.macroFiles.end(), settings.macroFiles.begin(), settings.macroFiles.end());
    options.forcedIncludes.insert(options.forcedIncludes.end(), settings.includeFiles.begin(), settings.includeFiles.end());
    if (!options.cplusplus && !settings.language.empty())
        options.cplusplus = settings.language.find("++") != std::string::npos;
    if (!options.standard && !settings.standard.empty())
        options.standard = settings.standard;
    options.includeFiles = options.includeFiles.value_or(true);
    options.systemIncludeFiles = options.systemIncludeFiles.value_or(true);
    return true;
}

} // namespace znl::pp
