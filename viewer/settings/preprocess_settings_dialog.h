// "preprocesssetdialog": the Preprocess Settings dialog, the options of every preprocessing run.
#pragma once

#include "settings/profile.h"

#include <string>

class QWidget;

namespace znl {

struct PreprocessSettings {
    bool showComplete = true; ///< a view option, not one of the seven keys
    bool processIncludedFiles = false;
    bool processSystemIncludedFiles = false;
    std::string preincludeFile;
    bool doPreincludeFile = false;
    std::string includeDirectories; ///< directories separated by ";"
    std::string userDefines;
    std::string userUndefines;
    /// A compiler command (`cc`, `clang++ -std=c++20`) whose macros and search list the runs
    /// take, in full mode; empty: the predefines library's compiler system.
    std::string installedCompiler;
    /// Whether a run takes the file's entry of a compile_commands.json found beside the file, in a
    /// parent directory, or in a `build/` beneath one of them.
    bool useCompileCommands = true;

    /// The nine keys of `profile`, with the view's `showComplete`.
    static PreprocessSettings fromProfile(const Profile& profile, bool showComplete);
    /// Writes the nine keys (and no other); false, after the error box over `owner`, when the file
    /// could not be written.
    [[nodiscard]] bool writeTo(Profile& profile, QWidget* owner) const;
};

/// Shows the modal dialog over `owner`; OK hands the values back in `settings`, Cancel leaves
/// them. The compiler system shown and set here is the predefines library's, in `profile`'s file.
/// True for OK.
bool runPreprocessSettings(QWidget* owner, const Profile& profile, PreprocessSettings& settings);

} // namespace znl
