// Reading a run's settings from the profile in use.
#include "preprocess/run_settings.h"

#include "settings/profile.h"

namespace znl {

// Copies the profile's values field by field into a fresh record. What the profile does not
// supply, such as the command line's macros and includes, `systemDirectories`, `cplusplus`,
// `standard` and `compilerAnswers`, keeps its default until the caller fills it in.
RunSettings RunSettings::fromProfile() {
    const Profile& settings = profile();
    RunSettings run;
    run.profileName = settings.profileName();
    run.deleteSymbolListBeforeProcess = settings.deleteSymbolListBeforeProcess();
    run.deleteSymbolListAfterProcess = settings.deleteSymbolListAfterProcess();
    run.symbolHashTableSize = static_cast<std::uint32_t>(settings.symbolHashTableSize());
    run.doPreincludeFile = settings.doPreincludeFile();
    run.preincludeFile = settings.preincludeFile();
    run.processIncludedFiles = settings.processIncludedFiles();
    run.processSystemIncludedFiles = settings.processSystemIncludedFiles();
    run.userDefines = settings.userDefines();
    run.userUndefines = settings.userUndefines();
    run.processBackgroundInitially = settings.processBackgroundInitially();
    run.workingDirectory = settings.workingDirectory();
    run.includeDirectories = settings.includeDirectories();
    run.installedCompiler = settings.installedCompiler();
    // Derived, so it must follow the copy of `installedCompiler`: `cc` gives Full, an empty string
    // Classic. A caller that changes the compiler later must set the mode too.
    run.expressionMode = run.installedCompiler.empty() ? ExpressionMode::Classic : ExpressionMode::Full;
    return run;
}

} // namespace znl
