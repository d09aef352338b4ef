// The settings hand-over of znlpp: profile keys for the predefines library, the run's own
// settings for everything else.
#include "znlpp/run_setup.h"

#include "document/compiler_cache.h"
#include "platform/core/command_words.h"
#include "platform/core/paths.h"
#include "platform/core/private_profile.h"
#include "predefines/compiler_settings.h"
#include "predefines/predefines.h"
#include "settings/profile.h"
#include "znlpp/diagnostics.h"
#include "znlpp/input_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace znl::pp {

namespace {

/// A path of the command line as the run must see it: from the current directory, not from the
/// working directory of the run.
std::string absolute(const std::string& path) { return fullPath(path).value_or(path); }

/// `list` with `items` appended, all separated by ';'.
std::string joined(std::string list, const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        if (!list.empty())
            list += ';';
        list += item;
    }
    return list;
}

/// gcc looks for a relative `-include` or `-imacros` file in the current directory first, then
/// along the quoted include's chain: a name the current directory does not hold is the run's to find.
bool searchedByTheRun(const std::string& file) {
    struct stat info {};
    return !file.empty() && file.front() != '/' && ::stat(file.c_str(), &info) != 0 && errno == ENOENT;
}

SetupResult usageError(std::string& problem, std::string text) {
    problem = std::move(text);
    return SetupResult::UsageError;
}

void setIncludeSearch(const Options& options, const CompilerFacts& compiler, RunSettings& settings) {
    if (options.standardInput)
        settings.documentDirectory = absolute(".");
    if (options.workingDirectory)
        settings.workingDirectory = absolute(*options.workingDirectory);
    else if (settings.workingDirectory.empty())
        settings.workingDirectory = options.standardInput ? absolute(".") : std::string(directoryPart(absolute(options.file)));
    dropTrailingSeparator(settings.workingDirectory);

    std::vector<std::string> added;
    for (const std::string& directory : options.includeDirectories)
        added.push_back(absolute(directory));
    settings.includeDirectories = joined(settings.includeDirectories, added);
    for (const std::string& directory : options.systemDirectories)
        settings.systemDirectories.push_back(absolute(directory));
    if (!options.noStandardIncludes)
        settings.systemDirectories.insert(settings.systemDirectories.end(), compiler.includeDirectories.begin(),
                                          compiler.includeDirectories.end());
    for (const std::string& directory : options.afterDirectories)
        settings.systemDirectories.push_back(absolute(directory));
}

SetupResult writeCompilerSystem(const Options& options, std::string& problem) {
    if (!options.compiler)
        return SetupResult::Ready;
    const std::string profileName = profile().profileName();
    using namespace predefines;
    const char* section = kSettingsSection;
    bool written = writePrivateProfileString(section, kSystemKindKey, options.compiler->c_str(), profileName.c_str());
    if (options.compilerFile) {
        // The library reads the one key of the chosen system, so both may name the file.
        const std::string file = absolute(*options.compilerFile);
        written = written &&
                  writePrivateProfileString(section, kBorlandConfigurationKey, file.c_str(), profileName.c_str()) &&
                  writePrivateProfileString(section, kMakeFileKey, file.c_str(), profileName.c_str());
    }
    if (!written) {
        problem = "cannot write the compiler system into the profile of the isolated configuration home";
        return SetupResult::Failed;
    }
    // An unknown name reads as "<no compiler system>", which would silently drop its macros.
    const char* chosen = ZNLCREATESYSTEMNAME(profileName.c_str());
    const bool known = chosen && *options.compiler == chosen;
    ZNLFREESYSTEMNAME();
    if (!known)
        return usageError(problem, "unknown compiler system '" + *options.compiler + "' (znlpp --help lists them)");
    return SetupResult::Ready;
}

/// Whether `path` can be read; when not, reports it and leaves the decision to `--on-error`.
bool keepReadable(const char* option, const std::string& path, ErrorPolicy onError, std::string& problem) {
    std::string reason;
    if (checkInputFile(path, reason))
        return true;
    problem = std::string(option) + " " + reason;
    if (onError == ErrorPolicy::Continue) {
        report(Severity::Warning, problem + " (left out: --on-error=continue)");
        problem.clear();
    } else {
        problem += " (--on-error=continue leaves it out)";
    }
    return false;
}

} // namespace

void chooseInstalledCompiler(Options& options) {
    if (!options.fromCompiler && !options.noCompiler && !options.compiler) {
        if (options.profile) {
            if (const std::string fromProfile = profile().installedCompiler(); !fromProfile.empty())
                options.fromCompiler = fromProfile;
        } else if (programFile("cc")) {
            options.fromCompiler = "cc";
        }
    }
    for (std::optional<std::string>* command : {&options.fromCompiler, &options.fromCompilerWithoutDatabase})
        if (*command)
            for (const std::string& option : options.compilerOptions)
                **command += " " + quotedCommandWord(option);
}

bool readsCplusplus(const Options& options) {
    if (options.cplusplus)
        return *options.cplusplus;
    if (options.standard)
        return options.standard->find("++") != std::string::npos;
    return isCppFileName(options.file) || (options.fromCompiler && isCppDriver(*options.fromCompiler));
}

bool checkCommandLinePaths(Options& options, std::string& problem) {
    if (options.workingDirectory) {
        struct stat info {};
        const int error = ::stat(options.workingDirectory->c_str(), &info) != 0 ? errno
                          : S_ISDIR(info.st_mode)                               ? 0
                                                                                : ENOTDIR;
        if (error != 0) {
            problem = "--working-directory " + *options.workingDirectory + ": " + std::strerror(error);
            return false;
        }
    }
    if (options.preinclude && !keepReadable("--preinclude", *options.preinclude, options.onError, problem)) {
        if (!problem.empty())
            return false;
        options.preinclude.reset();
    }
    for (auto [option, list] : {std::pair{"-imacros", &options.macroFiles}, std::pair{"-include", &options.forcedIncludes}}) {
        std::vector<std::string> kept;
        for (const std::string& file : *list) {
            if (searchedByTheRun(file) || keepReadable(option, file, options.onError, problem))
                kept.push_back(file);
            else if (!problem.empty())
                return false;
        }
        *list = kept;
    }
    return true;
}

SetupResult prepareRun(const Options& options, const CompilerFacts& compiler, RunSettings& settings,
                       std::string& problem) {
    if (const SetupResult result = writeCompilerSystem(options, problem); result != SetupResult::Ready)
        return result;

    settings = RunSettings::fromProfile();
    for (const std::string& directory : options.quoteDirectories)
        settings.quoteDirectories.push_back(absolute(directory));
    setIncludeSearch(options, compiler, settings);
    settings.commandLineMacros = options.macros;
    if (options.preinclude) {
        settings.doPreincludeFile = true;
        settings.preincludeFile = absolute(*options.preinclude);
    }
    for (const auto* list : {&options.macroFiles, &options.forcedIncludes})
        for (const std::string& file : *list)
            settings.commandLineIncludes.push_back(searchedByTheRun(file) ? file : absolute(file));
    // An installed compiler is one of today's; the predefines library's systems are not, and a
    // profile is read as the viewer reads it.
    const bool classic = !options.fromCompiler && (options.compiler || options.profile);
    settings.expressionMode = options.expressions.value_or(classic ? ExpressionMode::Classic : ExpressionMode::Full);
    settings.cplusplus = readsCplusplus(options);
    settings.standard = options.standard.value_or("");
    // The compiler's function-like macros, which its define string cannot carry, before the
    // command line's -D and -U.
    settings.commandLineMacros.insert(settings.commandLineMacros.begin(), compiler.functionMacros.begin(),
                                      compiler.functionMacros.end());
    settings.processIncludedFiles = options.includeFiles.value_or(!options.profile || settings.processIncludedFiles);
    settings.processSystemIncludedFiles =
        options.systemIncludeFiles.value_or(!options.profile || settings.processSystemIncludedFiles);
    // Nobody can steer a background run from a terminal, and --symbols needs the table.
    settings.processBackgroundInitially = false;
    settings.deleteSymbolListBeforeProcess = false;
    settings.deleteSymbolListAfterProcess = false;
    return SetupResult::Ready;
}

} // namespace znl::pp
