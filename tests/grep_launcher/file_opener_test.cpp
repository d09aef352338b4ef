// Opening picked results: an editor gets the path as one argument, the viewer an open-file
// request (and is started when none runs), and each failure its box.
#include "grep_launcher/file_opener.h"

#include "platform/core/open_file_request.h"
#include "platform/core/private_profile.h"
#include "tests/support/config_home.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace znl::launcher {
namespace {

using testing::ScopedConfigHome;
using testing::ScopedEnvironmentVariable;
using testing::ScopedRuntimeDir;
using testing::ScriptedUi;
using testing::TempDir;

/// The file at `path` once something has written it, or "<missing>" after a long while.
std::string waitForFile(const std::string& path) {
    // 2000 turns of 10 ms wait about 20 seconds at the longest. The writer is a separate process,
    // so there is nothing to join here; the file's existence is enough of a signal because the
    // recording scripts rename a finished file into place.
    for (int i = 0; i < 2000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return TempDir::read(path);
}

class FileOpenerTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from this helper alone: a failed write marks the test as failed, but the
    // calling test body goes on.
    void setEditor(const std::string& value) {
        ASSERT_TRUE(writeProfileString(kProfileSection, kEditorKey, value.c_str()));
    }

    /// A script that records its arguments, each ended by a NUL, in `<script>.args`.
    std::string recordingScript(const std::string& name) {
        // The arguments go to `.tmp` first and are then renamed, so a waiter that sees `.args`
        // sees the whole list and not a half-written one. NUL is the one byte that no argument can
        // hold, so spaces, quotes and newlines inside an argument stay distinguishable from its
        // end.
        const std::string script = dir.write(name, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
        ::chmod(script.c_str(), 0755);
        return script;
    }

    // Waits for the script's next run and consumes its record. A run that never came leaves text
    // without a NUL, which yields an empty list.
    static std::vector<std::string> recordedArguments(const std::string& script) {
        const std::string bytes = waitForFile(script + ".args");
        // Removed at once, so that the next call waits for a new run instead of returning this
        // one's arguments again.
        std::filesystem::remove(script + ".args");
        std::vector<std::string> arguments;
        // The bytes `--flag\0two words\0` give {"--flag", "two words"}: `start` jumps past each
        // NUL, and the search ends when no further NUL is found.
        for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(bytes.substr(start, end - start));
        return arguments;
    }

    // The callback counts into this fixture's `raised` through `this`, so the opener must not
    // outlive the fixture. A test shortens `answer` when it expects no reply; the other time stays
    // at 20 seconds.
    FileOpener openerFor(std::string viewerProgram, std::chrono::milliseconds answer = std::chrono::seconds(20)) {
        return FileOpener(std::move(viewerProgram), [this] { ++raised; }, OpenerTimes{std::chrono::seconds(20), answer});
    }

    // Declared first because the two scoped directories below take their paths from it; members
    // are also destroyed in reverse, so the directory goes after them.
    TempDir dir;
    ScopedConfigHome configHome{dir.file("config")};
    ScopedRuntimeDir runtime{dir.path()};
    ScriptedUi ui;
    int raised = 0;
};

TEST_F(FileOpenerTest, AnEditorGetsThePathAsOneArgumentWhateverItHolds) {
    const std::string script = recordingScript("rec ord.sh");
    // The script's name holds a space, so the single quotes are needed to keep it one word. The
    // double quotes do the same for `two words`, and the path then follows as the third argument.
    setEditor("'" + script + "' --flag \"two words\"");
    FileOpener opener = openerFor("/nonexistent/zanola");
    for (const std::string path : {"/src/a b/c.c", "/src/semi;colon.c", "/src/q\"uo'te $(touch pwned) `id`.c"}) {
        opener.open(path, 12);
        EXPECT_EQ(recordedArguments(script), (std::vector<std::string>{"--flag", "two words", path}));
    }
    // The streamed text is evaluated only when the check fails, which is when there is a box, so
    // front() is not called on an empty list.
    EXPECT_TRUE(ui.boxes.empty()) << ui.shownTexts().front();
    // The name is relative: a shell that expanded `$(touch pwned)` in the test's working directory
    // would have left the file there.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(FileOpenerTest, EditorSettingsThatCannotRunAreReported) {
    // One byte over the limit, the shortest command that has to be refused for its length. Its
    // message leaves the command itself out.
    const std::string tooLong(kMaxEditorCommand + 1, 'e');
    const struct {
        std::string editor;
        std::string shown; ///< "" for no box
    } cases[] = {
        {"/nonexistent/editor -x", "/nonexistent/editor -x: Failed to execute..."},
        {"edit 'unclosed", "ERROR: The editor command \"edit 'unclosed\" of ZNLGREP_EDITOR has an unclosed quote "
                           "or ends with a backslash."},
        {tooLong, "ERROR: The editor command of ZNLGREP_EDITOR is longer than 4096 bytes."},
        {"", ""},
    };
    // One opener serves the whole table, so a changed setting has to take effect at the next
    // open().
    FileOpener opener = openerFor("/nonexistent/zanola");
    for (const auto& c : cases) {
        setEditor(c.editor);
        opener.open("/src/a.c", 1);
        // Copied before the boxes are cleared, so that the next case compares nothing but its own.
        const std::vector<std::string> shown = ui.shownTexts();
        ui.boxes.clear();
        EXPECT_EQ(shown, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown})
            << c.editor.substr(0, 40);
    }
}

TEST(ViewerNames, OnlyTheViewersNameInAnyCaseMeansTheViewer) {
    for (const char* name : {"Zanola", "zanola", "ZANOLA.EXE", "zAnOlA.eXe"})
        EXPECT_TRUE(namesTheViewer(name)) << name;
    // The whole value has to match: a directory in front, an option or even a trailing space makes
    // it something else than the viewer's name.
    for (const char* name : {"zanola2", "/usr/bin/zanola", "Zanola -x", "", "zanola.exe "})
        EXPECT_FALSE(namesTheViewer(name)) << name;
}

TEST_F(FileOpenerTest, ARunningViewerGetsTheRequestAsItIs) {
    setEditor("ZANOLA.EXE");
    OpenFileServer server;
    std::string problem;
    ASSERT_EQ(server.listen(problem), ListenResult::Listening) << problem;
    std::vector<OpenFileRequest> seen;
    // The requests are served on a second thread because open() waits for the viewer's answer on
    // this one. Listening began before, so the opener finds a viewer at its first request.
    std::thread viewer([&] {
        // Counts handled requests and not wake-ups, so a connection that brings no complete
        // request does not use up one of the three turns.
        for (int served = 0; served < 3;) {
            pollfd entry{server.fd(), POLLIN, 0};
            ::poll(&entry, 1, 20000);
            if (server.serveOne([&](const OpenFileRequest& request) {
                    seen.push_back(request);
                    return true;
                }) == ServeResult::Handled)
                ++served;
        }
    });
    FileOpener opener = openerFor("/nonexistent/zanola"); // never started: one runs
    opener.open("/Src/My File.C", 42);
    opener.open("/Src/My File.C", 0);
    // Cut to 16 bits, 70000 would arrive as 70000 - 65536 = 4464.
    opener.open("/Src/My File.C", 70000);
    // Joined before `seen` is read, as the other thread fills it.
    viewer.join();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].path, "/Src/My File.C");
    EXPECT_EQ(seen[0].line, 42);
    EXPECT_EQ(seen[1].line, 0) << "a file line asks for no line";
    EXPECT_EQ(seen[2].line, 70000u) << "a line beyond 16 bits reaches the viewer as it is";
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(FileOpenerTest, WithoutAViewerOneIsStartedAndGetsTheFileOnceItListens) {
    const ScopedEnvironmentVariable log("ZNL_FAKE_VIEWER_LOG", dir.file("viewer.log"));
    FileOpener opener = openerFor(ZNL_FAKE_VIEWER);
    opener.open("/src/a b.c", 0);
    EXPECT_EQ(TempDir::read(dir.file("viewer.log")), "0 /src/a b.c\n");
    EXPECT_TRUE(ui.boxes.empty()) << ui.shownTexts().front();
}

TEST_F(FileOpenerTest, AViewerThatCannotStartOrDoesNotAnswerIsReportedAndTheLauncherGoesOn) {
    // The first program cannot be executed; the second starts but exits without ever listening.
    // Both end in the same box.
    for (const char* program : {"/nonexistent/zanola", "/bin/true"}) {
        FileOpener opener = openerFor(program);
        opener.open("/src/a.c", 3);
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Zanola: Failed to startup..."}) << program;
        ui.boxes.clear();
    }

    // A viewer that listens but never answers.
    OpenFileServer server;
    std::string problem;
    ASSERT_EQ(server.listen(problem), ListenResult::Listening) << problem;
    // A short answer time keeps the two unanswered requests below from taking 20 seconds each.
    FileOpener opener = openerFor("/nonexistent/zanola", std::chrono::milliseconds(100));
    opener.open("/src/a.c", 3);
    opener.open("/src/b.c", 4);
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>(2, "Zanola: Zanola not responding!"));
    // `raised` is not reset after the loop above, so 2 also says that the two startup failures did
    // not raise the dialog; the count comes from the unanswered requests.
    EXPECT_EQ(raised, 2) << "the grep dialog comes to the top before each box";
}

#ifdef ZNL_VIEWER_PROGRAM
/// The processes running `program` whose environment names `runtimeDirectory`.
std::vector<pid_t> processesOf(const std::string& program, const std::string& runtimeDirectory) {
    std::vector<pid_t> found;
    const std::string variable = "XDG_RUNTIME_DIR=" + runtimeDirectory;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Entries of /proc with a purely numeric name are processes; the rest, such as `self`, are
        // skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code error;
        // Reading the link fails for a process that has just ended or belongs to someone else. The
        // error_code overload then returns an empty path instead of throwing, and the process is
        // passed over.
        if (std::filesystem::read_symlink(entry.path() / "exe", error) != program)
            continue;
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(environment)), std::istreambuf_iterator<char>());
        // Entries in `environ` end with a NUL. Including it in the search keeps `/tmp/ab` from
        // matching when `/tmp/a` is wanted.
        if (bytes.find(variable + '\0') != std::string::npos)
            found.push_back(std::stoi(name));
    }
    return found;
}

/// On an X server (the launcher's smoke test runs this program under xvfb-run with the xcb
/// platform), whether a window title holding `text` shows up; elsewhere true.
bool aWindowTitleShows(const std::string& text) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        return true;
    // 300 rounds with a pause of 100 ms wait at least 30 seconds before giving up; the time
    // xwininfo takes comes on top.
    for (int i = 0; i < 300; ++i) {
        std::string windows;
        if (std::FILE* out = ::popen("xwininfo -root -tree", "r")) {
            char buffer[4096];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
                windows.append(buffer, got);
            ::pclose(out);
        }
        if (windows.find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST_F(FileOpenerTest, TheRealViewerIsStartedOnceAndTakesEveryFile) {
    const std::string file = dir.write("src/a b.c", "int a;\nint b;\n");
    // The `exe` link in /proc names the resolved file, so processesOf() would find nothing for a
    // path that still holds a link or `..`.
    const std::string program = std::filesystem::canonical(ZNL_VIEWER_PROGRAM).string();
    {
        // The opener is destroyed at the end of this block, and the viewer it started has to live
        // on for the checks below.
        FileOpener opener = openerFor(program);
        opener.open(file, 2);
    }
    EXPECT_TRUE(ui.boxes.empty()) << ui.shownTexts().front();
    // xwininfo prints titles in double quotes, so the closing quote in the pattern ties the match
    // to the title's end.
    EXPECT_TRUE(aWindowTitleShows("/a b.c]\"")) << "the viewer's title names the file";
    const std::vector<pid_t> viewers = processesOf(program, dir.path());
    EXPECT_EQ(viewers.size(), 1u);
    // The running viewer takes the next file: nothing else could be started.
    FileOpener opener = openerFor("/nonexistent/zanola");
    opener.open(file, 1);
    opener.open(dir.write("src/c.c", "int c;\n"), 0);
    EXPECT_TRUE(ui.boxes.empty()) << ui.shownTexts().front();
    EXPECT_TRUE(aWindowTitleShows("/c.c]\""));
    EXPECT_EQ(processesOf(program, dir.path()), viewers);
    // The viewer outlives its opener, so the test ends it here, while the runtime directory it
    // uses still exists.
    for (const pid_t viewer : viewers) {
        ::kill(viewer, SIGTERM);
        ::waitpid(viewer, nullptr, 0);
    }
}
#endif

} // namespace
} // namespace znl::launcher
