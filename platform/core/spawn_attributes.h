// The attributes every program this system starts is started with.
#pragma once

#include <spawn.h>

namespace znl {

/// A RAII set of `posix_spawn` attributes: SIGPIPE and SIGCHLD back at their defaults (a caller
/// that ignores them, as a viewer ignores SIGPIPE, would hand that on), and with
/// `ownProcessGroup` a process group of the program's own, so that an interrupt meant for the
/// caller's terminal does not reach it and the caller can end it with everything it started.
class SpawnAttributes {
public:
    explicit SpawnAttributes(bool ownProcessGroup);
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

} // namespace znl
