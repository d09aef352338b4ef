// posix_spawnp with both output streams on pipes, read together so that neither fills up.
#include "znlpp/child_process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program to its end and collects its two output streams and exit status. `runProgram`
// spawns the child with the write ends of two pipes as its output, closes its own copies, lets
// `drain` read until both streams end and only then waits for the child. The pipes close
// themselves on every way out.
extern char** environ;

namespace znl::pp {

namespace {

/// A compiler that floods its output is stopped being read beyond this.
constexpr std::size_t kOutputLimit = 64u << 20;

/// The caller's environment with the C locale: compilers translate the lines we look for.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        // The inherited settings are dropped so that the one added below has no rival. `LANG` may
        // stay, because `LC_ALL` outranks it.
        if (!text.starts_with("LC_ALL=") && !text.starts_with("LC_MESSAGES=") && !text.starts_with("LANGUAGE="))
            variables.emplace_back(text);
    }
    variables.emplace_back("LC_ALL=C");
    return variables;
}

// The pointers lead into the strings themselves, so `texts` must outlive them unchanged. The null
// at the end is how the spawn call finds the end of the list.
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
        // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made by
        // `dup2` do not inherit the flag and stay open there.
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

/// Reads both pipes until both are at their end.
bool drain(Pipe& out, Pipe& err, ProgramOutput& output) {
    char buffer[65536];
    while (out.read >= 0 || err.read >= 0) {
        // A closed pipe has descriptor -1, which `poll` skips, so the other stream is read on
        // alone.
        pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, not just `POLLIN`: a hang-up without data must reach the
            // read that returns 0 and closes the pipe.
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
            // Past the limit the bytes are still read but dropped, so the child never blocks on a
            // full pipe. The last accepted block may overshoot the limit by up to 65535 bytes.
            if (text.size() < kOutputLimit)
                text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return true;
}

} // namespace

bool runProgram(const std::vector<std::string>& words, ProgramOutput& output, std::string& problem) {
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
    // A child that reads its input gets the end of file at once instead of waiting for the
    // terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);

    std::vector<std::string> arguments = words;
    std::vector<std::string> environment = childEnvironment();
    const std::vector<char*> argv = pointersTo(arguments);
    const std::vector<char*> envp = pointersTo(environment);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // The spawn call returns its error number rather than setting `errno`.
        problem = std::strerror(spawned);
        return false;
    }
    // Our copies of the write ends go, so the reads see the end when the child exits.
    out.closeWrite();
    err.closeWrite();
    const bool read = drain(out, err, output);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            problem = std::strerror(errno);
            return false;
        }
    }
    // A child ended by a signal has no exit code and gets -1. The status is stored even when
    // reading failed.
    output.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!read) {
        problem = "its output could not be read";
        return false;
    }
    return true;
}

} // namespace znl::pp
