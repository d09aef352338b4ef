// The error box of a profile write that failed.
#include "settings/profile_write_report.h"

#include "platform/core/message_boxes.h"
#include "platform/core/private_profile.h"

namespace znl {

bool reportProfileWrite(bool succeeded, const Profile& profile, WindowHandle owner) {
    if (!succeeded) {
        const std::string name = profile.profileName();
        showError(format(kCannotWriteFileText, privateProfilePath(name.c_str()).value_or(name).c_str()), owner);
    }
    return succeeded;
}

} // namespace znl
