// posix_spawnp with both output streams on pipes, read together so that neither fills up, and
// with a deadline.
#include "platform/core/program_output.h"
#include "platform/core/spawn_attributes.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace znl {

namespace {

/// A compiler that floods its output is stopped being read beyond this.
constexpr std::size_t kOutputLimit = 64u << 20;

/// The caller's environment with the C locale: compilers translate the lines we look for.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("LC_ALL=") && !text.starts_with("LC_MESSAGES=") && !text.starts_with("LANGUAGE="))
            variables.emplace_back(text);
    }
    variables.emplace_back("LC_ALL=C");
    return variables;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    bool open() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        read = ends[0];
        write = ends[1];
        return true;
    }
    void closeRead() {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

enum class Drained { Whole, Failed, TimedOut };

/// Reads both pipes until both are at their end or `deadline` has passed.
Drained drain(Pipe& out, Pipe& err, ProgramOutput& output, std::chrono::steady_clock::time_point deadline) {
    char buffer[65536];
    while (out.read >= 0 || err.read >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Drained::TimedOut;
        pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return Drained::Failed;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            Pipe& pipe = i == 0 ? out : err;
            std::string& text = i == 0 ? output.standardOutput : output.standardError;
            const ssize_t got = ::read(pipe.read, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                pipe.closeRead();
                continue;
            }
            if (text.size() < kOutputLimit)
                text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return Drained::Whole;
}

std::string spokenDuration(std::chrono::milliseconds time) {
    const auto count = time.count();
    if (count % 1000 != 0)
        return std::to_string(count) + " ms";
    return std::to_string(count / 1000) + (count == 1000 ? " second" : " seconds");
}

/// Waits for `child`; false with `problem` set when it cannot be waited for.
bool collect(pid_t child, int& status, std::string& problem) {
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            problem = std::strerror(errno);
            return false;
        }
    }
    return true;
}

} // namespace

bool runProgram(const std::vector<std::string>& words, ProgramOutput& output, std::string& problem,
                std::chrono::milliseconds timeLimit) {
    if (words.empty()) {
        problem = "no program given";
        return false;
    }
    Pipe out, err;
    if (!out.open() || !err.open()) {
        problem = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);

    std::vector<std::string> arguments = words;
    std::vector<std::string> environment = childEnvironment();
    const std::vector<char*> argv = pointersTo(arguments);
    const std::vector<char*> envp = pointersTo(environment);
    // Its own process group, so that the deadline ends whatever the program started as well.
    const SpawnAttributes attributes(true);
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, attributes.get(), argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        problem = std::strerror(spawned);
        return false;
    }
    // Our copies of the write ends go, so the reads see the end when the child exits.
    out.closeWrite();
    err.closeWrite();
    const Drained drained = drain(out, err, output, deadline);
    if (drained != Drained::Whole)
        ::kill(-child, SIGKILL);

    int status = 0;
    if (!collect(child, status, problem))
        return false;
    output.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (drained == Drained::TimedOut) {
        problem = "it did not finish within " + spokenDuration(timeLimit);
        return false;
    }
    if (drained == Drained::Failed) {
        problem = "its output could not be read";
        return false;
    }
    return true;
}

} // namespace znl
