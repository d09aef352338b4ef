// Starting another program with an argument vector, without a shell and without waiting for it.
#pragma once

#include "platform/core/export.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace znl {

/// A program started by `startProgram`; it is collected once it has ended, so none stays a zombie.
class ZNL_PLATFORM_API StartedPrograms {
public:
    StartedPrograms() = default;
    StartedPrograms(const StartedPrograms&) = delete;
    StartedPrograms& operator=(const StartedPrograms&) = delete;

    /// Starts `words[0]` (searched in PATH when it holds no '/') with `words` as its arguments:
    /// no shell, so no word of them can change what runs. With `ownProcessGroup` the program leaves
    /// the caller's process group, so an interrupt meant for the caller's terminal does not end it.
    /// The pid, or -1 with `problem` set when it could not be started.
    pid_t start(const std::vector<std::string>& words, bool ownProcessGroup, std::string& problem);
    /// Whether `pid`, started here, has ended; ended ones are collected on the way.
    bool hasEnded(pid_t pid);

private:
    void collectEnded();

    std::vector<pid_t> running_;
};

} // namespace znl
