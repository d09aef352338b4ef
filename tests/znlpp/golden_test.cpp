// Golden-file tests of the znlpp program: every folder under cases/ is one run of it.
//
// A case folder holds:
//   args      the arguments, one per line (no shell: spaces and quotes stay as written)
//   tree/     the input files, copied into a fresh directory that is the run's current directory
//   setup     optional steps on that copy, one per line: "lines NAME COUNT" writes COUNT lines,
//             "mkdir NAME", "unreadable NAME" (the case is skipped for root, who reads anything)
//   stdout, stderr, status
//             what the run must print and its exit status (a missing file means empty, or 0)
//   expected/ files that must exist after the run in the run's directory, with this content
// In the outputs "@DIR@" stands for the run's directory. ZNLPP_UPDATE_GOLDEN=1 rewrites stdout,
// stderr and status from what the program printed, for a case whose change was intended.
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using znl::testing::TempDir;

struct GoldenCase {
    std::string name;
    fs::path folder;
};

void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.name; }

std::string readText(const fs::path& path, const std::string& missing = "") {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return missing;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<GoldenCase> allCases() {
    std::vector<GoldenCase> cases;
    for (const fs::directory_entry& entry : fs::directory_iterator(ZNLPP_CASES))
        if (entry.is_directory())
            cases.push_back({entry.path().filename().string(), entry.path()});
    std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return cases;
}

/// Carries out the setup steps; false (with the reason) when the case cannot run here.
bool setUp(const fs::path& folder, const std::string& dir, std::string& skipReason) {
    for (const std::string& step : linesOf(readText(folder / "setup"))) {
        std::istringstream words(step);
        std::string verb, name;
        words >> verb >> name;
        const fs::path target = fs::path(dir) / name;
        if (verb == "lines") {
            long count = 0;
            words >> count;
            std::string text;
            for (long i = 0; i < count; ++i)
                text += "x\n";
            writeText(target, text);
        } else if (verb == "mkdir") {
            fs::create_directories(target);
        } else if (verb == "unreadable") {
            if (::geteuid() == 0) {
                skipReason = "root reads unreadable files";
                return false;
            }
            fs::permissions(target, fs::perms::none);
        } else {
            ADD_FAILURE() << "unknown setup step: " << step;
        }
    }
    return true;
}

struct RunOutput {
    std::string out;
    std::string err;
    int status = -1;
};

/// Runs the program in `dir` with its own configuration and cache directories and the C locale.
RunOutput runProgram(const std::vector<std::string>& args, const std::string& dir, const std::string& scratch) {
    std::vector<std::string> argStore{ZNLPP_PROGRAM};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string_view text(*e);
        if (!text.starts_with("XDG_CONFIG_HOME=") && !text.starts_with("XDG_CACHE_HOME=") &&
            !text.starts_with("LC_ALL="))
            envStore.emplace_back(text);
    }
    envStore.push_back("XDG_CONFIG_HOME=" + scratch + "/config");
    envStore.push_back("XDG_CACHE_HOME=" + scratch + "/cache");
    envStore.push_back("LC_ALL=C");
    auto pointers = [](std::vector<std::string>& store) {
        std::vector<char*> result;
        for (std::string& s : store)
            result.push_back(s.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(argStore);
    std::vector<char*> envp = pointers(envStore);

    const std::string outPath = scratch + "/stdout", errPath = scratch + "/stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t child = 0;
    RunOutput output;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
        return output;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    output.out = readText(outPath);
    output.err = readText(errPath);
    return output;
}

/// `text` with every occurrence of the run's directory (as given and as resolved) put as "@DIR@".
std::string withPlaceholders(std::string text, const std::string& dir) {
    for (const std::string& form : {fs::canonical(dir).string(), dir}) {
        for (std::size_t at; (at = text.find(form)) != std::string::npos;)
            text.replace(at, form.size(), "@DIR@");
    }
    return text;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, PrintsWhatTheCaseExpects) {
    const GoldenCase& golden = GetParam();
    TempDir run;
    TempDir scratch;
    if (fs::exists(golden.folder / "tree"))
        fs::copy(golden.folder / "tree", run.path(), fs::copy_options::recursive);
    std::string skipReason;
    if (!setUp(golden.folder, run.path(), skipReason))
        GTEST_SKIP() << skipReason;

    const RunOutput actual = runProgram(linesOf(readText(golden.folder / "args")), run.path(), scratch.path());
    const std::string out = withPlaceholders(actual.out, run.path());
    const std::string err = withPlaceholders(actual.err, run.path());
    if (std::getenv("ZNLPP_UPDATE_GOLDEN")) {
        writeText(golden.folder / "stdout", out);
        writeText(golden.folder / "stderr", err);
        writeText(golden.folder / "status", std::to_string(actual.status) + "\n");
    }
    EXPECT_EQ(out, readText(golden.folder / "stdout")) << "standard output of " << golden.name;
    EXPECT_EQ(err, readText(golden.folder / "stderr")) << "standard error of " << golden.name;
    EXPECT_EQ(std::to_string(actual.status) + "\n", readText(golden.folder / "status", "0\n"))
        << "exit status of " << golden.name;

    const fs::path expected = golden.folder / "expected";
    if (fs::exists(expected)) {
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(expected)) {
            if (file.is_directory())
                continue;
            const fs::path relative = fs::relative(file.path(), expected);
            EXPECT_EQ(readText(fs::path(run.path()) / relative, "<missing>"), readText(file.path()))
                << relative << " after " << golden.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace
