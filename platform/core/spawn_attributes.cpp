// The defaults of a started program's signals and process group.
#include "platform/core/spawn_attributes.h"

#include <csignal>

namespace znl {

SpawnAttributes::SpawnAttributes(bool ownProcessGroup) {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    short flags = POSIX_SPAWN_SETSIGDEF;
    if (ownProcessGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attributes_, 0);
    }
    posix_spawnattr_setflags(&attributes_, flags);
}

} // namespace znl
