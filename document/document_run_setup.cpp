// The viewer's run settings: the profile, the installed compiler and the compilation database.
#include "document/document_run_setup.h"

#include "document/compiler_cache.h"
#include "document/library_predefines.h"
#include "platform/core/command_words.h"
#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "preprocess/compile_commands.h"
#include "preprocess/processed_document.h"
#include "preprocess/source_file.h"
#include "settings/profile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace znl {

namespace {

constexpr const char* kCompilerUnusable = "The installed compiler cannot be used: %s.\nThe file is not preprocessed.";
constexpr const char* kDatabaseUnusable = "%s\nThe compilation database is not used.";
constexpr const char* kAskedAgain = "The installed compiler rejects the compilation database's options: %s.\n"
                                    "It was asked again without them.";

/// Tells each warning of the databases once a session: every file of a project shares its
/// entry's words, and opening each must not repeat them.
void warnOnce(const std::string& warning) {
    static std::set<std::string> told;
    if (!warning.empty() && told.insert(warning).second)
        showNote(warning);
}

/// The database last read, kept while its file is unchanged: a project's database has thousands
/// of entries, and every run of every file of the project looks for its entry.
struct KeptDatabase {
    std::string path;
    struct timespec modified {};
    off_t size = -1;
    std::optional<CompilationDatabase> database;
    std::string error;
    /// The entry found for each file asked about: for a header without one of its own, finding
    /// its includer reads the database's sources. A source that starts to include the header
    /// later is seen once the database is written again.
    std::map<std::string, const CompileEntry*> entries;

    const CompileEntry* entryFor(const std::string& file) {
        const auto [known, added] = entries.try_emplace(file, nullptr);
        if (added)
            known->second = database->entryFor(file);
        return known->second;
    }
};

/// The database at `path`, or null with `error` set when it cannot be read.
KeptDatabase* databaseAt(const std::string& path, std::string& error) {
    static KeptDatabase kept;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = path + ": cannot be read";
        return nullptr;
    }
    if (kept.path != path || kept.size != info.st_size || kept.modified.tv_sec != info.st_mtim.tv_sec ||
        kept.modified.tv_nsec != info.st_mtim.tv_nsec) {
        kept = KeptDatabase{path, info.st_mtim, info.st_size, std::nullopt, {}, {}};
        kept.database = CompilationDatabase::read(path, &kept.error);
    }
    error = kept.error;
    return kept.database ? &kept : nullptr;
}

/// `list` with `items` appended, separated by ';'; an item with ';' would split into two.
void append(std::string& list, const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        if (item.empty() || item.find(';') != std::string::npos)
            continue;
        if (!list.empty())
            list += ';';
        list += item;
    }
}

} // namespace

bool DocumentRunSetup::prepare(const PROCESSED_DOCUMENT& document) {
    const SOURCE_FILE* file = document.sourceFile();
    return prepare(file ? file->path() : std::string());
}

void DocumentRunSetup::takeEntry(const std::string& path, std::vector<std::string>& compiler, EntryExtras& extras) {
    const std::string databasePath = findCompilationDatabase(path);
    if (databasePath.empty())
        return;
    std::string error;
    KeptDatabase* database = databaseAt(databasePath, error);
    if (!database) {
        showNote(format(kDatabaseUnusable, error.c_str()));
        return;
    }
    const CompileEntry* entry = database->entryFor(fullPath(path).value_or(path));
    if (!entry)
        return;
    const CompileSettings entrySettings = compileSettings(entry->arguments, entry->directory);
    if (isInstalledCompiler(entrySettings.compiler))
        compiler = {entrySettings.compiler};
    else
        warnOnce(refusedCompilerWarning(databasePath, entrySettings.compiler, compiler.empty() ? "" : compiler.front()));
    warnOnce(leftOutWarning(databasePath, entrySettings.leftOut));
    // Asked with -nostdinc a compiler lists no directories, which reads as a failed query: the
    // run leaves the compiler's directories out itself.
    const std::size_t own = compiler.size();
    for (const std::string& option : entrySettings.compilerOptions)
        if (!compiler.empty() && option != "-nostdinc")
            compiler.push_back(option);
    extras.databaseOptions = compiler.size() - own;
    extras.standard = !entrySettings.noStandardIncludes;

    settings_.commandLineMacros.insert(settings_.commandLineMacros.end(), entrySettings.macros.begin(),
                                       entrySettings.macros.end());
    settings_.commandLineIncludes = entrySettings.macroFiles;
    settings_.commandLineIncludes.insert(settings_.commandLineIncludes.end(), entrySettings.includeFiles.begin(),
                                         entrySettings.includeFiles.end());

    // "directory": "." reads as "/project/", which the run would note as expanded to "/project".
    settings_.workingDirectory = entry->directory;
    dropTrailingSeparator(settings_.workingDirectory);
    settings_.quoteDirectories = entrySettings.quoteDirectories;
    extras.before = entrySettings.includeDirectories;
    extras.system = entrySettings.systemDirectories;
    extras.after = entrySettings.afterDirectories;
    if (!entrySettings.language.empty())
        extras.cplusplus = entrySettings.language.find("++") != std::string::npos;
    else if (!entrySettings.standard.empty())
        extras.cplusplus = entrySettings.standard.find("++") != std::string::npos;
    extras.cppSource = isCppFileName(entry->file);
}

bool DocumentRunSetup::prepare(const std::string& path) {
    settings_ = RunSettings::fromProfile();
    asksCompiler_ = false;
    answers_.reset();
    facts_ = CompilerFacts{};
    std::vector<std::string> compiler;
    if (!settings_.installedCompiler.empty()) {
        auto words = splitCommandWords(settings_.installedCompiler);
        if (!words || words->empty()) {
            const std::string problem = "'" + settings_.installedCompiler + "' has an unclosed quote or a backslash at its end";
            showError(format(kCompilerUnusable, problem.c_str()));
            return false;
        }
        compiler = std::move(*words);
    }
    EntryExtras entry;
    if (!path.empty() && profile().useCompileCommands())
        takeEntry(path, compiler, entry);
    append(settings_.includeDirectories, entry.before);
    std::vector<std::string>& system = settings_.systemDirectories;
    system.insert(system.end(), entry.system.begin(), entry.system.end());
    // As the compiler reads the file: what the entry says, else by the file's ending, that of the
    // source a header borrows its entry from, or a C++ driver (g++ reads a .c file as C++).
    const bool cplusplus = entry.cplusplus.value_or(isCppFileName(path) || entry.cppSource ||
                                                    (!compiler.empty() && isCppProgram(compiler.front())));
    if (!compiler.empty()) {
        std::string problem;
        bool answered = queryCompiler(compiler, facts_, problem, cplusplus);
        // An option of the database this compiler does not know (clang's for gcc) must not turn the
        // pass off: its macros without the option are nearer the truth than none.
        if (!answered && entry.databaseOptions > 0) {
            warnOnce(format(kAskedAgain, problem.c_str()));
            compiler.resize(compiler.size() - entry.databaseOptions);
            facts_ = CompilerFacts{};
            answered = queryCompiler(compiler, facts_, problem, cplusplus);
        }
        if (!answered) {
            showError(format(kCompilerUnusable, problem.c_str()));
            return false;
        }
        answers_ = makeOwned<CompilerAnswers>(facts_.command);
        if (!answers_) {
            showOutOfMemory();
            return false;
        }
        asksCompiler_ = true;
        macros_.text = facts_.defineString();
        // Before the entry's: a -D or -U of the command line comes after what the compiler predefines.
        settings_.commandLineMacros.insert(settings_.commandLineMacros.begin(), facts_.functionMacros.begin(),
                                           facts_.functionMacros.end());
        if (entry.standard)
            system.insert(system.end(), facts_.includeDirectories.begin(), facts_.includeDirectories.end());
        settings_.compilerAnswers = answers_.get();
        settings_.expressionMode = ExpressionMode::Full;
    }
    system.insert(system.end(), entry.after.begin(), entry.after.end());
    settings_.cplusplus = cplusplus;
    // The last -std= of the compiler's command, the entry's among them, as the compiler takes it.
    for (const std::string& word : compiler)
        if (word.starts_with("-std="))
            settings_.standard = word.substr(5);
    return true;
}

CompilerPredefines& DocumentRunSetup::predefines() {
    return asksCompiler_ ? static_cast<CompilerPredefines&>(macros_) : libraryPredefines();
}

} // namespace znl
