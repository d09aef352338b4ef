// posix_spawnp with default signal dispositions, and the collection of programs that ended.
#include "platform/core/program_start.h"

#include "platform/core/spawn_attributes.h"

#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

// Spawns programs without waiting for them and keeps their pids in one list until they are reaped.
// Starting a program and asking about one both sweep that list with a non-blocking wait, so ended
// children are collected without a signal handler here.
extern char** environ;

namespace znl {

pid_t StartedPrograms::start(const std::vector<std::string>& words, bool ownProcessGroup, std::string& problem) {
    collectEnded();
    if (words.empty() || words.front().empty()) {
        problem = "no program given";
        return -1;
    }
    // The argument vector needs writable char pointers, so it points into a copy that has to
    // outlive the spawn call.
    std::vector<std::string> arguments = words;
    std::vector<char*> argv;
    for (std::string& word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const SpawnAttributes attributes(ownProcessGroup);
    pid_t child = -1;
    // The error number is the return value here, not errno.
    const int spawned = ::posix_spawnp(&child, argv[0], nullptr, attributes.get(), argv.data(), environ);
    if (spawned != 0) {
        problem = std::strerror(spawned);
        return -1;
    }
    running_.push_back(child);
    return child;
}

bool StartedPrograms::hasEnded(pid_t pid) {
    const bool known = std::find(running_.begin(), running_.end(), pid) != running_.end();
    collectEnded();
    return known && std::find(running_.begin(), running_.end(), pid) == running_.end();
}

void StartedPrograms::collectEnded() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0; // ended, or no longer ours to wait for
    });
}

} // namespace znl
