// "preprocessdialog": the Preprocess dialog, which confirms the options before a run starts.
#pragma once

#include "settings/profile.h"

#include <string>

class QWidget;

namespace znl {

struct PreprocessOptions {
    bool processIncludedFiles = false;
    bool processSystemIncludedFiles = false;
    std::string preincludeFile; ///< only shown; Preprocess Settings sets it
    bool doPreincludeFile = false;

    static PreprocessOptions fromProfile(const Profile& profile);
    /// Writes the three flags; false, after the error box over `owner`, when the file could not
    /// be written.
    bool writeTo(Profile& profile, QWidget* owner) const;
};

/// Shows the modal dialog over `owner`; OK hands the three flags back in `options`, Cancel
/// leaves them. True for OK.
bool runPreprocess(QWidget* owner, PreprocessOptions& options);

} // namespace znl
