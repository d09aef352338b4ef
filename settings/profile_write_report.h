// How a profile write that failed reaches the user: the error box naming the file, so that a
// setting just made is never lost unseen.
#pragma once

#include "platform/core/ui.h"
#include "settings/profile.h"

namespace znl {

/// True when `succeeded`; else shows "Cannot write to file [path]." with the profile file's full path.
bool reportProfileWrite(bool succeeded, const Profile& profile, WindowHandle owner = nullptr);

} // namespace znl
