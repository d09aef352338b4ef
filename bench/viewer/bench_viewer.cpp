// Cold start of `zanola FILE` to its first painted frame, and the round trip of an open-file
// request to a running viewer. Figures only; nothing is asserted.
//
// The start is timed as `zanola --screenshot OUT.png FILE` on Qt's offscreen platform: process
// start, libraries, profile, loading the file, the pass a C file gets as it opens (a new profile
// takes the installed `cc`, whose answers the first run puts in the cache), laying out and
// painting the frame with its grey lines once, then writing the picture (a few milliseconds of
// PNG encoding are included). The same start without the pass (PreprocessOnOpen=F) is the frame
// the viewer painted before it preprocessed files as they open.
#include "platform/core/open_file_request.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

pid_t spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> copies(arguments);
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The offscreen platform's notes on standard error would bury the figures.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Milliseconds of one `zanola --screenshot` run on `file`, or -1 when it failed.
double coldStart(const std::string& file, const std::string& picture) {
    const auto begin = Clock::now();
    const pid_t child = spawn({ZANOLA_PROGRAM, "--screenshot", picture, file});
    if (child < 0 || waitFor(child) != 0)
        return -1;
    return milliseconds(Clock::now() - begin);
}

} // namespace

int main() {
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("bench_viewer_" + std::to_string(getpid()));
    std::filesystem::create_directories(work / "run");
    ::chmod((work / "run").c_str(), 0700);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);

    // 60,000 lines in groups of 50: every other group excluded.
    const std::string large = (work / "large.c").string();
    {
        std::ofstream out(large);
        out << "#define FEATURE_EVEN 1\n";
        for (int group = 0; group < 1200; ++group) {
            out << (group % 2 ? "#if defined(FEATURE_ODD)\n" : "#if defined(FEATURE_EVEN)\n");
            for (int i = 0; i < 48; ++i)
                out << "    int value_" << group << "_" << i << " = 0; /* line */\n";
            out << "#endif\n";
        }
    }
    const std::string picture = (work / "frame.png").string();
    const std::filesystem::path withPass = work / "config";
    const std::filesystem::path withoutPass = work / "config-without";
    std::filesystem::create_directories(withoutPass / "zanola");
    std::ofstream(withoutPass / "zanola" / "zanola.ini") << "[GENERAL]\nPreprocessOnOpen=F\n[PROCESS]\nInstalledCompiler=cc\n";
    coldStart("/usr/include/stdio.h", picture); // the first run writes the profile and fills caches

    std::printf("%-40s %12s %12s\n", "cold start to the first frame", "grey (ms)", "no pass (ms)");
    for (const std::string& file : {std::string("/usr/include/stdio.h"), large}) {
        std::vector<double> grey;
        std::vector<double> plain;
        for (int run = 0; run < kRuns; ++run) {
            setenv("XDG_CONFIG_HOME", withPass.c_str(), 1);
            grey.push_back(coldStart(file, picture));
            setenv("XDG_CONFIG_HOME", withoutPass.c_str(), 1);
            plain.push_back(coldStart(file, picture));
        }
        std::printf("%-40s %12.1f %12.1f\n", std::filesystem::path(file).filename().c_str(), median(grey), median(plain));
    }
    setenv("XDG_CONFIG_HOME", withPass.c_str(), 1);

    const pid_t viewer = spawn({ZANOLA_PROGRAM});
    std::string problem;
    for (int i = 0; i < 500 && !std::filesystem::exists(work / "run" / "zanola" / znl::kViewerSocketName); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<double> first;
    std::vector<double> again;
    for (int run = 0; run < kRuns; ++run) {
        const std::string file = (work / ("request" + std::to_string(run) + ".c")).string();
        std::ofstream(file) << "int a;\nint b;\nint c;\n";
        auto begin = Clock::now();
        if (znl::sendOpenFileRequest(file, 2, std::chrono::seconds(20), &problem) != znl::OpenFileAnswer::Handled)
            std::fprintf(stderr, "bench_viewer: the request was not handled: %s\n", problem.c_str());
        first.push_back(milliseconds(Clock::now() - begin));
        begin = Clock::now();
        if (znl::sendOpenFileRequest(file, 3, std::chrono::seconds(20), &problem) != znl::OpenFileAnswer::Handled)
            std::fprintf(stderr, "bench_viewer: the second request was not handled: %s\n", problem.c_str());
        again.push_back(milliseconds(Clock::now() - begin));
    }
    kill(viewer, SIGTERM);
    waitFor(viewer);
    std::printf("%-40s %10.2f\n", "request round trip, a new file", median(first));
    std::printf("%-40s %10.2f\n", "request round trip, an open file", median(again));
    std::filesystem::remove_all(work);
    return 0;
}
