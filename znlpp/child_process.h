// Running another program with an argument vector and reading what it prints.
#pragma once

#include <string>
#include <vector>

namespace znl::pp {

struct ProgramOutput {
    std::string standardOutput;
    std::string standardError;
    int exitStatus = -1; ///< the exit status, or -1 when the program was ended by a signal
};

/// Runs `words[0]` (searched in PATH when it holds no '/') with `words` as its arguments, no shell
/// between, standard input from /dev/null and the messages of the C locale, and waits for it.
/// False with `problem` set when it could not be started or its output could not be read.
bool runProgram(const std::vector<std::string>& words, ProgramOutput& output, std::string& problem);

} // namespace znl::pp
