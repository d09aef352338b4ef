// The questions and steps around a switch of the profile file.
#include "settings/profile_switch.h"

#include "platform/core/message_boxes.h"

#include <cerrno>
#include <unistd.h>

namespace znl {

ProfileSwitch askProfileSwitch(const std::string& path, WindowHandle owner) {
    if (::access(path.c_str(), R_OK | W_OK) == 0) {
        if (!Profile::hasSignature(path) && !askYesNo(format(kSignatureMissingQuestion, path.c_str()), owner))
            return ProfileSwitch::Cancel;
        return ProfileSwitch::Open;
    }
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT)
        return askYesNo(format(kCreateProfileQuestion, path.c_str()), owner) ? ProfileSwitch::Create
                                                                               : ProfileSwitch::Cancel;
    // A file that exists but cannot be both read and written is opened without a question.
    return ProfileSwitch::Open;
}

bool completeProfileSwitch(Profile& profile, const std::string& path, ProfileSwitch plan, WindowHandle owner) {
    bool switched = false;
    if (plan != ProfileSwitch::Cancel) {
        if (plan == ProfileSwitch::Create && !profile.copyTo(path))
            showNote(kDuplicateFailedText, owner);
        switched = profile.switchTo(path);
    }
    profile.markRecentChanged();
    return switched;
}

} // namespace znl
