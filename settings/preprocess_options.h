// The options the Preprocess dialog confirms before a run: three flags and the preinclude file.
#pragma once

#include "settings/profile.h"

#include <string>

namespace znl {

struct PreprocessOptions {
    bool doPreincludeFile = false;
    std::string preincludeFile; ///< only shown there; Preprocess Settings sets it
    bool processIncludedFiles = false;
    bool processSystemIncludedFiles = false;

    static PreprocessOptions fromProfile(const Profile& profile);
    /// Writes the three flags; false when a write failed.
    bool writeTo(Profile& profile) const;
};

} // namespace znl
