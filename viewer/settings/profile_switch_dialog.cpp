// Switching the profile file from the menu or the command line.
#include "viewer/settings/profile_switch_dialog.h"

#include "platform/core/file_types.h"
#include "platform/core/paths.h"
#include "platform/gui/file_dialogs.h"
#include "settings/profile_switch.h"

namespace znl {

// Settles which profile file to use, by argument or by asking, then has the switch confirmed and
// carried out. No file chosen counts as Cancel.
bool switchProfileFile(QWidget* owner, Profile& profile, std::optional<std::string> path,
                       const std::string& homeDirectory, const std::function<void()>& saveFrameState) {
    ProfileSwitch plan = ProfileSwitch::Cancel;
    if (!path) {
        std::string chosen = profile.profilePath().value_or(homeDirectory);
        if (!profile.profilePath())
            appendSeparator(chosen);
        if (askOpenFile(owner, chosen, Profile::kPathLimit, profileFilterList(), false, kOpenInitFileTitle))
            path = std::move(chosen);
    }
    if (path)
        plan = askProfileSwitch(*path, owner);
    // The frame state is saved before the switch, while the profile still stands for the old file.
    // An empty callback is allowed and skipped.
    if (plan != ProfileSwitch::Cancel && saveFrameState)
        saveFrameState();
    return completeProfileSwitch(profile, path.value_or(std::string()), plan, owner);
}

} // namespace znl
