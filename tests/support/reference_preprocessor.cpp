// Running gcc as the reference preprocessor, its output caught in a temporary file.
#include "tests/support/reference_preprocessor.h"

#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

// POSIX leaves this declaration to the program; it hands the test's own environment on to gcc.
extern char** environ;

namespace znl::testing {

std::optional<std::string> referencePreprocess(const std::string& path, const std::vector<std::string>& extraArguments,
                                               std::string& problem) {
    std::vector<std::string> words{"gcc", "-E", "-P", "-undef", "-nostdinc", "-x", "c"};
    words.insert(words.end(), extraArguments.begin(), extraArguments.end());
    words.push_back(path);
    // The pointers lead into the buffers of `words`, which must not change from here until the
    // spawn. execve-style argument lists end with a null pointer, hence the extra entry.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Output goes to files rather than pipes, so gcc cannot block on a full pipe while the parent
    // does nothing but wait for it.
    const TempDir scratch;
    const std::string outPath = scratch.file("out"), errPath = scratch.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, "gcc", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror gets `spawned` and not errno.
    if (spawned != 0) {
        problem = std::string("cannot start gcc: ") + std::strerror(spawned);
        return std::nullopt;
    }
    int status = 0;
    // A signal may interrupt the wait. Without the retry `status` would still be 0, which reads as
    // a successful exit.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem = "gcc failed: " + TempDir::read(errPath);
        return std::nullopt;
    }
    // The result is read before `scratch` goes out of scope and removes the file.
    return TempDir::read(outPath);
}

} // namespace znl::testing
