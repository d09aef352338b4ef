// The Preprocess dialog's options as the profile keeps them.
#include "settings/preprocess_options.h"

namespace znl {

// The braces fill the fields in declaration order, so reordering the struct's members means
// reordering these calls.
PreprocessOptions PreprocessOptions::fromProfile(const Profile& profile) {
    return {profile.doPreincludeFile(), profile.preincludeFile(), profile.processIncludedFiles(),
            profile.processSystemIncludedFiles()};
}

bool PreprocessOptions::writeTo(Profile& profile) const {
    // Using &= rather than && lets the later flags still be written after one fails. The
    // preinclude file name is left untouched.
    bool allWritten = profile.setDoPreincludeFile(doPreincludeFile);
    allWritten &= profile.setProcessIncludedFiles(processIncludedFiles);
    allWritten &= profile.setProcessSystemIncludedFiles(processSystemIncludedFiles);
    return allWritten;
}

} // namespace znl
