// The options of a compilation database entry, as znlpp's own.
#include "znlpp/compile_entry.h"

#include "platform/core/paths.h"
#include "preprocess/compile_commands.h"

#include <cstdio>
#include <map>

namespace znl::pp {

namespace {

/// A shell word of `word`: quoted so that splitting the command gives it back.
std::string quotedWord(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string nameOf(const std::string& define) { return define.substr(0, define.find_first_of("=(")); }

} // namespace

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
    std::string compiler = quotedWord(settings.compiler);
    for (const std::string& word : settings.compilerOptions)
        compiler += " " + quotedWord(word);
    options.fromCompiler = compiler;
    // The run enters its defines before its undefines, so the order of -D and -U is settled here.
    std::map<std::string, const MacroOption*> last;
    std::vector<std::string> order;
    for (const MacroOption& macro : settings.macros) {
        const std::string name = nameOf(macro.text);
        if (!last.count(name))
            order.push_back(name);
        last[name] = &macro;
    }
    for (const std::string& name : order) {
        const MacroOption& macro = *last[name];
        if (!macro.define)
            options.undefines.push_back(name);
        else if (macro.text.find('(') != std::string::npos && macro.text.find('(') < macro.text.find('='))
            std::fprintf(stderr, "znlpp: %s: the function-like macro %s is left out\n",
                         options.compileCommands->c_str(), name.c_str());
        else
            options.defines.push_back(macro.text);
    }
    options.quoteDirectories.insert(options.quoteDirectories.end(), settings.quoteDirectories.begin(),
                                    settings.quoteDirectories.end());
    for (const auto* list : {&settings.includeDirectories, &settings.systemDirectories})
        options.includeDirectories.insert(options.includeDirectories.end(), list->begin(), list->end());
    options.afterDirectories = settings.afterDirectories;
    if (!settings.includeFiles.empty() && !options.preinclude)
        options.preinclude = settings.includeFiles.front();
    if (!options.cplusplus) {
        if (!settings.language.empty())
            options.cplusplus = settings.language.find("++") != std::string::npos;
        else if (!settings.standard.empty())
            options.cplusplus = settings.standard.find("++") != std::string::npos;
    }
    options.includeFiles = true;
    options.systemIncludeFiles = true;
    return true;
}

} // namespace znl::pp
