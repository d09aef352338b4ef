// GNU grep and the other tools that are the benchmarks' yardsticks: one run as a whole process, timed.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace znl::bench {

struct GrepRun {
    std::string output; ///< what grep printed
    double seconds = 0; ///< from the fork to the end of the process
    bool ok = false;    ///< grep ran and exited with 0 (matches) or 1 (none)
};

/// Runs `program` (found on PATH) with `arguments` in the C locale, so that it reads bytes as this
/// system does.
inline GrepRun runProgram(const char* program, const std::vector<std::string>& arguments) {
    GrepRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> copies(arguments);
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        setenv("LC_ALL", "C", 1);
        execvp(program, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[1 << 16];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.ok = child > 0 && WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    return run;
}

/// Runs `grep` with `arguments`.
inline GrepRun runGnuGrep(const std::vector<std::string>& arguments) { return runProgram("grep", arguments); }

} // namespace znl::bench
