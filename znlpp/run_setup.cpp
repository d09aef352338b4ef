// The settings hand-over of znlpp: profile keys for the include search and the predefines
// library, the run's own settings for everything else.
#include "znlpp/run_setup.h"

#include "platform/core/paths.h"
#include "platform/core/private_profile.h"
#include "predefines/compiler_settings.h"
#include "predefines/predefines.h"
#include "settings/profile.h"

namespace znl::pp {

namespace {

/// A path of the command line as the run must see it: from the current directory, not from the
/// working directory of the run.
std::string absolute(const std::string& path) { return fullPath(path).value_or(path); }

/// Whether the file's ending names C++ source (a `.h` is C unless `-x c++` says otherwise).
bool isCppFile(const std::string& file) {
    static constexpr std::string_view endings[] = {".cc", ".cpp", ".cxx", ".c++", ".C", ".hh", ".hpp", ".hxx", ".h++", ".ipp", ".tcc"};
    for (const std::string_view ending : endings)
        if (file.size() > ending.size() && file.compare(file.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    return false;
}

/// `list` with `items` appended, all separated by ';'.
std::string joined(std::string list, const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        if (!list.empty())
            list += ';';
        list += item;
    }
    return list;
}

SetupResult usageError(std::string& problem, std::string text) {
    problem = std::move(text);
    return SetupResult::UsageError;
}

SetupResult writeIncludeSearch(const Options& options, const CompilerFacts& compiler, std::string& problem) {
    Profile& settings = profile();
    std::string working;
    if (options.workingDirectory)
        working = absolute(*options.workingDirectory);
    else if (settings.workingDirectory().empty())
        working = std::string(directoryPart(absolute(options.file)));
    if (!working.empty()) {
        dropTrailingSeparator(working);
        if (!settings.setWorkingDirectory(working))
            return usageError(problem, "the working directory " + working + " is too long");
    }

    std::vector<std::string> added;
    for (const std::string& directory : options.includeDirectories)
        added.push_back(absolute(directory));
    added.insert(added.end(), compiler.includeDirectories.begin(), compiler.includeDirectories.end());
    added.insert(added.end(), options.afterDirectories.begin(), options.afterDirectories.end());
    if (!added.empty() && !settings.setIncludeDirectories(joined(settings.includeDirectories(), added)))
        return usageError(problem, "the include directories take more than " +
                                       std::to_string(Profile::kPathLimit - 1) + " characters");
    return SetupResult::Ready;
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

} // namespace

bool readsCplusplus(const Options& options) {
    return options.cplusplus.value_or(isCppFile(options.file) || (options.fromCompiler && isCppDriver(*options.fromCompiler)));
}

SetupResult prepareRun(const Options& options, const CompilerFacts& compiler, RunSettings& settings,
                       std::string& problem) {
    if (const SetupResult result = writeIncludeSearch(options, compiler, problem); result != SetupResult::Ready)
        return result;
    if (const SetupResult result = writeCompilerSystem(options, problem); result != SetupResult::Ready)
        return result;

    settings = RunSettings::fromProfile();
    for (const std::string& directory : options.quoteDirectories)
        settings.quoteDirectories.push_back(absolute(directory));
    settings.userDefines = joined(settings.userDefines, options.defines);
    settings.userUndefines = joined(settings.userUndefines, options.undefines);
    if (options.preinclude) {
        settings.doPreincludeFile = true;
        settings.preincludeFile = absolute(*options.preinclude);
    }
    // An installed compiler is one of today's; the predefines library's systems are not.
    settings.expressionMode = options.expressions.value_or(options.fromCompiler ? ExpressionMode::Full : ExpressionMode::Classic);
    settings.cplusplus = readsCplusplus(options);
    settings.processIncludedFiles = settings.processIncludedFiles || options.includeFiles;
    settings.processSystemIncludedFiles = settings.processSystemIncludedFiles || options.systemIncludeFiles;
    // Nobody can steer a background run from a terminal, and --symbols needs the table.
    settings.processBackgroundInitially = false;
    settings.deleteSymbolListBeforeProcess = false;
    settings.deleteSymbolListAfterProcess = false;
    return SetupResult::Ready;
}

} // namespace znl::pp
