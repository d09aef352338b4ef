// Switching the profile file: the questions before the switch and the steps after the frame saved.
//
// The command runs: `askProfileSwitch`; unless it says Cancel, the frame saves its state into the
// current file; then `completeProfileSwitch` (also on Cancel) and, after a switch, the frame applies
// the settings of the new file.
#pragma once

#include "platform/core/ui.h"
#include "settings/profile.h"

#include <string>

namespace znl {

inline constexpr const char* kSignatureMissingQuestion = "Signature not found in %s.\nWant to open it anyway?";
inline constexpr const char* kCreateProfileQuestion = "File %s does not exist.\nWant to create it?";
inline constexpr const char* kDuplicateFailedText = "Failed to duplicate setting values";

enum class ProfileSwitch {
    Cancel, ///< the user said No: the old file stays
    Open,   ///< switch to the existing file
    Create, ///< create the file as a copy of the current one, then switch
};

/// Asks, through the installed `Ui`, whether to open a readable and writable file without the
/// signature, or whether to create a missing one.
ProfileSwitch askProfileSwitch(const std::string& path, WindowHandle owner = nullptr);

/// Copies the current file to `path` for `Create` (a note when that fails; the new file then starts
/// empty) and switches for `Open` and `Create`. In every case the recent-file list is marked
/// changed, so that the File menu is rebuilt from the file now in use. False when no switch happened.
bool completeProfileSwitch(Profile& profile, const std::string& path, ProfileSwitch plan,
                           WindowHandle owner = nullptr);

} // namespace znl
