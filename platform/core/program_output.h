// Running another program with an argument vector, waiting for it and reading what it prints.
#pragma once

#include "platform/core/export.h"

#include <chrono>
#include <string>
#include <vector>

namespace znl {

struct ProgramOutput {
    std::string standardOutput;
    std::string standardError;
    int exitStatus = -1; ///< the exit status, or -1 when the program was ended by a signal
};

/// Runs `words[0]` (searched in PATH when it holds no '/') with `words` as its arguments, no shell
/// between, standard input from /dev/null and the messages of the C locale, and waits for it.
/// A program still running after `timeLimit` is ended with its process group (a compiler driver's
/// own children too), so a hung program never hangs its caller. False with `problem` set when it
/// could not be started, did not end in time, or its output could not be read.
ZNL_PLATFORM_API bool runProgram(const std::vector<std::string>& words, ProgramOutput& output, std::string& problem,
                                 std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

} // namespace znl
