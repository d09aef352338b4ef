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
// of the machine. In the outputs "@DIR@" stands for the run's directory.
//
// ZNLPP_UPDATE_GOLDEN=1 rewrites stdout, stderr and status from what the program printed, for a
// case whose change was intended, and then fails with "updated N cases": a run with the variable
// set never passes, so that it cannot stand for a green one. Review the change (git diff) and run
// again without it. ZNLPP_GOLDEN_CASES names another folder of cases than the project's.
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

fs::path casesFolder() {
    const char* chosen = std::getenv("ZNLPP_GOLDEN_CASES");
    return chosen && chosen[0] ? fs::path(chosen) : fs::path(ZNLPP_CASES);
}

std::vector<GoldenCase> allCases() {
    std::vector<GoldenCase> cases;
    for (const fs::directory_entry& entry : fs::directory_iterator(casesFolder()))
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
    std::string program = ZNLPP_PROGRAM;
    std::vector<std::string> variables; ///< NAME=VALUE beyond those of every run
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
    argStore.push_back(environment.program);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore;
    auto setHere = [&](std::string_view text) {
        return std::any_of(environment.variables.begin(), environment.variables.end(), [&](const std::string& variable) {
            return text.starts_with(variable.substr(0, variable.find('=') + 1));
        });
    };
    for (char** e = environ; *e; ++e) {
        const std::string_view text(*e);
        if (setHere(text))
            continue;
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
    envStore.insert(envStore.end(), environment.variables.begin(), environment.variables.end());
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

bool updating() { return std::getenv("ZNLPP_UPDATE_GOLDEN") != nullptr; }

/// Counts the cases an update run rewrote and fails the run at its end, however many they were.
class UpdateReport : public ::testing::Environment {
public:
    static void caseUpdated() { ++updated_; }
    void TearDown() override {
        if (updating())
            ADD_FAILURE() << "updated " << updated_ << (updated_ == 1 ? " case" : " cases")
                          << " (ZNLPP_UPDATE_GOLDEN is set): review the change with git diff, then run again without it";
    }

private:
    static inline int updated_ = 0;
};

const ::testing::Environment* const updateReport = ::testing::AddGlobalTestEnvironment(new UpdateReport);

/// Writes `text` to `path` unless it holds that already; whether it wrote.
bool replaceText(const fs::path& path, const std::string& text) {
    if (fs::exists(path) && readText(path) == text)
        return false;
    writeText(path, text);
    return true;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, PrintsWhatTheCaseExpects) {
    const GoldenCase& golden = GetParam();
    const bool updating = ::updating();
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
        bool changed = replaceText(golden.folder / "stdout", out);
        changed = replaceText(golden.folder / "stderr", err) || changed;
        changed = replaceText(golden.folder / "status", std::to_string(actual.status) + "\n") || changed;
        if (changed)
            UpdateReport::caseUpdated();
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

TEST(GoldenUpdate, RewritesTheStaleCasesAndFails) {
    if (updating())
        GTEST_SKIP() << "an update run itself";
    TempDir copy;
    const fs::path cases = fs::path(copy.path()) / "cases";
    fs::create_directory(cases);
    for (const char* name : {"empty-file", "help"})
        fs::copy(fs::path(ZNLPP_CASES) / name, cases / name, fs::copy_options::recursive);
    writeText(cases / "help" / "stdout", "stale\n");
    TempDir scratch;
    fs::create_directory(fs::path(scratch.path()) / "out");
    RunEnvironment plain;
    plain.program = fs::read_symlink("/proc/self/exe").string();
    plain.variables = {"ZNLPP_GOLDEN_CASES=" + cases.string()};
    RunEnvironment update = plain;
    update.variables.push_back("ZNLPP_UPDATE_GOLDEN=1");
    const std::vector<std::string> args = {"--gtest_filter=Cases/Golden.*"};

    const RunOutput first = runProgram(args, copy.path(), scratch.path(), update, "");
    EXPECT_NE(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("updated 1 case ("), std::string::npos) << first.out;
    EXPECT_EQ(readText(cases / "help" / "stdout"), readText(fs::path(ZNLPP_CASES) / "help" / "stdout"));
    for (const char* file : {"args", "stdout", "stderr", "status"})
        EXPECT_EQ(readText(cases / "empty-file" / file), readText(fs::path(ZNLPP_CASES) / "empty-file" / file)) << file;

    // Nothing left to update: the update run fails still, and the plain run passes.
    const RunOutput again = runProgram(args, copy.path(), scratch.path(), update, "");
    EXPECT_NE(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("updated 0 cases ("), std::string::npos) << again.out;
    const RunOutput checked = runProgram(args, copy.path(), scratch.path(), plain, "");
    EXPECT_EQ(checked.status, 0) << checked.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace
