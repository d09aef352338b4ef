// Golden-file tests of the znlpp program: every folder under cases/ is one run of it.
//
// A case folder holds:
//   args      the arguments, one per line (no shell: spaces and quotes stay as written)
//   tree/     the input files, copied into a fresh directory that is the run's current directory,
//   or input  the name of a folder under inputs/ that serves as the tree of several cases
//   setup     optional steps on that copy, one per line: "lines NAME COUNT" writes COUNT lines,
//             "mkdir NAME", "unreadable NAME" (run as the user nobody when the tests run as root,
//             who reads anything), "path NAME" makes the folder NAME the run's only PATH (so that
//             the compiler a case finds is its own, or none)
//   stdin     optional: what the run reads on standard input (else nothing)
//   stdout, stderr, status
//             what the run must print and its exit status; every case has all three, so that a
//             case cannot pass for want of an expectation
//   expected/ files that must exist after the run in the run's directory, with this content
// A case says which compiler its run reads with (--no-compiler, --compiler, --from-compiler, a
// profile or a compilation database) or brings its own PATH, so that no case depends on the cc
// of the machine. In the outputs "@DIR@" stands for the run's directory. ZNLPP_UPDATE_GOLDEN=1 rewrites stdout,
// stderr and status from what the program printed, for a case whose change was intended.
#include "tests/support/file_kinds.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <pwd.h>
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

/// The user a case runs as when it needs one whom file permissions bind.
struct RunAs {
    uid_t uid;
    gid_t gid;
};

/// The environment of a case beyond its files: who runs it and where it finds programs.
struct RunEnvironment {
    std::optional<RunAs> runAs;
    std::optional<std::string> path;
};

/// Carries out the setup steps. `runAs` is set when the case must run as an unprivileged user.
void setUp(const fs::path& folder, const std::string& dir, RunEnvironment& environment) {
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
        } else if (verb == "mkfifo") {
            znl::testing::makeFifo(target.string());
        } else if (verb == "unreadable") {
            fs::permissions(target, fs::perms::none);
            if (::geteuid() == 0) {
                const passwd* nobody = ::getpwnam("nobody");
                ASSERT_NE(nobody, nullptr) << "root reads anything: the case needs the user nobody";
                environment.runAs = RunAs{nobody->pw_uid, nobody->pw_gid};
            }
        } else if (verb == "path") {
            environment.path = target.string();
        } else {
            ADD_FAILURE() << "unknown setup step: " << step;
        }
    }
}

/// Gives `root` and everything below it to `user`, so that a run as that user works in it.
void handOver(const fs::path& root, const RunAs& user) {
    ASSERT_EQ(::chown(root.c_str(), user.uid, user.gid), 0) << root;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(entry.path().c_str(), user.uid, user.gid), 0) << entry.path();
}

/// The command words that run a program as `user`: setpriv, else runuser (both of util-linux).
std::vector<std::string> asUser(const RunAs& user) {
    for (const char* setpriv : {"/usr/bin/setpriv", "/bin/setpriv"})
        if (::access(setpriv, X_OK) == 0)
            return {setpriv, "--reuid=" + std::to_string(user.uid), "--regid=" + std::to_string(user.gid),
                    "--clear-groups", "--"};
    for (const char* runuser : {"/usr/sbin/runuser", "/sbin/runuser"})
        if (::access(runuser, X_OK) == 0)
            if (const passwd* entry = ::getpwuid(user.uid))
                return {runuser, "-u", entry->pw_name, "--"};
    ADD_FAILURE() << "neither setpriv nor runuser is installed: cannot run the case as another user";
    return {};
}

struct RunOutput {
    std::string out;
    std::string err;
    int status = -1;
};

/// Runs the program in `dir` with its own configuration and cache directories and the C locale,
/// as `runAs` when given (its temporary files then go to `scratch` as well), reading `input`.
RunOutput runProgram(const std::vector<std::string>& args, const std::string& dir, const std::string& scratch,
                     const RunEnvironment& environment, const std::string& input) {
    const std::optional<RunAs>& runAs = environment.runAs;
    std::vector<std::string> argStore = runAs ? asUser(*runAs) : std::vector<std::string>{};
    argStore.push_back(ZNLPP_PROGRAM);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string_view text(*e);
        if (!text.starts_with("XDG_CONFIG_HOME=") && !text.starts_with("XDG_CACHE_HOME=") &&
            !text.starts_with("LC_ALL=") && !(runAs && (text.starts_with("TMPDIR=") || text.starts_with("XDG_RUNTIME_DIR="))) &&
            !(environment.path && text.starts_with("PATH=")))
            envStore.emplace_back(text);
    }
    if (environment.path)
        envStore.push_back("PATH=" + *environment.path);
    envStore.push_back("XDG_CONFIG_HOME=" + scratch + "/config");
    envStore.push_back("XDG_CACHE_HOME=" + scratch + "/cache");
    envStore.push_back("LC_ALL=C");
    if (runAs)
        envStore.push_back("TMPDIR=" + scratch);
    auto pointers = [](std::vector<std::string>& store) {
        std::vector<char*> result;
        for (std::string& s : store)
            result.push_back(s.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(argStore);
    std::vector<char*> envp = pointers(envStore);

    const std::string outPath = scratch + "/out/stdout", errPath = scratch + "/out/stderr";
    const std::string inPath = scratch + "/out/stdin";
    writeText(inPath, input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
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

/// Whether the case says which compiler its run reads with, or brings its own PATH: left to the
/// default, a run takes whatever `cc` the machine has, and the case would pass or fail with it.
bool choosesItsCompiler(const std::vector<std::string>& args, const RunEnvironment& environment) {
    if (environment.path)
        return true;
    for (const std::string& arg : args)
        for (const char* choice : {"--no-compiler", "--compiler", "--from-compiler", "--profile", "--compile-commands",
                                   "-p", "--help", "--version"})
            if (arg == choice || arg.starts_with(std::string(choice) + "="))
                return true;
    return false;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, PrintsWhatTheCaseExpects) {
    const GoldenCase& golden = GetParam();
    const bool updating = std::getenv("ZNLPP_UPDATE_GOLDEN") != nullptr;
    ASSERT_TRUE(fs::exists(golden.folder / "args")) << golden.name << " has no args file";
    for (const char* expectation : {"stdout", "stderr", "status"})
        EXPECT_TRUE(updating || fs::exists(golden.folder / expectation))
            << golden.name << " has no " << expectation << " file";
    TempDir run;
    TempDir scratch;
    const bool ownTree = fs::exists(golden.folder / "tree");
    const std::vector<std::string> inputLines = linesOf(readText(golden.folder / "input"));
    const std::string input = inputLines.empty() ? std::string() : inputLines.front();
    ASSERT_FALSE(ownTree && !input.empty()) << golden.name << " has both a tree and an input";
    if (ownTree)
        fs::copy(golden.folder / "tree", run.path(), fs::copy_options::recursive);
    if (!input.empty()) {
        ASSERT_TRUE(fs::is_directory(fs::path(ZNLPP_INPUTS) / input)) << "no input " << input;
        fs::copy(fs::path(ZNLPP_INPUTS) / input, run.path(), fs::copy_options::recursive);
    }
    RunEnvironment environment;
    setUp(golden.folder, run.path(), environment);
    fs::create_directory(fs::path(scratch.path()) / "out");
    if (environment.runAs) {
        handOver(run.path(), *environment.runAs);
        handOver(scratch.path(), *environment.runAs);
    }
    if (::testing::Test::HasFatalFailure())
        return;

    const std::vector<std::string> args = linesOf(readText(golden.folder / "args"));
    EXPECT_TRUE(choosesItsCompiler(args, environment))
        << golden.name << " leaves its compiler to the machine: give it --no-compiler, --compiler NAME or a path";
    const RunOutput actual = runProgram(args, run.path(), scratch.path(), environment, readText(golden.folder / "stdin"));
    const std::string out = withPlaceholders(actual.out, run.path());
    const std::string err = withPlaceholders(actual.err, run.path());
    if (updating) {
        writeText(golden.folder / "stdout", out);
        writeText(golden.folder / "stderr", err);
        writeText(golden.folder / "status", std::to_string(actual.status) + "\n");
    }
    EXPECT_EQ(out, readText(golden.folder / "stdout")) << "standard output of " << golden.name;
    EXPECT_EQ(err, readText(golden.folder / "stderr")) << "standard error of " << golden.name;
    EXPECT_EQ(std::to_string(actual.status) + "\n", readText(golden.folder / "status", "<missing>"))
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
