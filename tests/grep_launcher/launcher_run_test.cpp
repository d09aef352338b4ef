// The launcher run in-process, offscreen, over the real engine: a search started from the command
// line, picks handed to an editor and to a viewer, last time's settings, a missing engine.
#include "grep_launcher/launcher_run.h"

#include "platform/core/open_file_request.h"
#include "platform/core/paths.h"
#include "platform/core/private_profile.h"
#include "tests/support/config_home.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "viewer/shell/grep_engine_binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace znl::launcher {
namespace {

using testing::TempDir;

// Null before the dialog is shown and again once it has closed, since hidden windows are passed
// over. This lets steps use it as their condition.
QWidget* grepDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "ZNLGREPDLG" && window->isVisible())
            return window;
    return nullptr;
}

// Controls carry their number as object name, so 1000 finds the child named "1000". The result is
// null without a dialog, and also when the child is not a `Widget`.
template <class Widget = QWidget> Widget* control(int number) {
    QWidget* dialog = grepDialog();
    return dialog ? dialog->findChild<Widget*>(QString::number(number)) : nullptr;
}

// Reads the rows from the model, so lines scrolled out of view count too. Without a dialog the
// list is empty.
std::vector<std::string> listLines() {
    std::vector<std::string> lines;
    if (auto* list = control<QListView>(1000))
        for (int row = 0; row < list->model()->rowCount(); ++row)
            lines.push_back(list->model()->index(row, 0).data().toString().toStdString());
    return lines;
}

// Tests the start of the last row, so whatever follows "... done!" may vary. While the search
// runs, some other line is last.
bool searchDone() {
    const auto lines = listLines();
    return !lines.empty() && lines.back().starts_with("... done!");
}

// Takes the first row whose text is exactly `text`. A missing row ends this helper and fails the
// test, but the script's later steps still run.
void doubleClickLine(const std::string& text) {
    const auto lines = listLines();
    const auto at = std::find(lines.begin(), lines.end(), text);
    ASSERT_NE(at, lines.end()) << text;
    auto* list = control<QListView>(1000);
    const QModelIndex row = list->model()->index(static_cast<int>(at - lines.begin()), 0);
    // A row outside the visible part has its rectangle outside the viewport, and clicks at its
    // centre would miss it.
    list->scrollTo(row);
    const QPoint point = list->visualRect(row).center();
    // The events go to the viewport and not to the list, because visualRect() is in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
}

// Needs the dialog to be open, as the button is not checked for null. The click closes the dialog,
// which lets runLauncher() return.
void clickDone() { QTest::mouseClick(control(1), Qt::LeftButton); }

/// Steps played while the launcher's modal dialog runs: each waits until its condition holds, then
/// acts. Steps that never become ready fail the test, and the dialog is closed so that it ends.
class DialogScript {
public:
    // Steps run in the order they were added. `ready` is asked again about every 10 ms, so it
    // should be cheap and change nothing. What the functions capture by reference has to outlive
    // the launcher's run.
    DialogScript& when(std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(ready), std::move(act)});
        return *this;
    }

    // Has to come before runLauncher(), which blocks until the dialog closes: the timer then fires
    // from the dialog's own event loop.
    void start() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }

    // Catches a launcher that returned before the script was through, for example because its
    // dialog closed early.
    ~DialogScript() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps never came to run"; }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void tick() {
        // The timer stops one tick after the last step, so an emptied script leaves the dialog
        // alone.
        if (steps_.empty()) {
            timer_.stop();
            return;
        }
        if (steps_.front().ready()) {
            // Moved out before pop_front() destroys the queue's element, so that act() runs on a
            // function that still exists. One tick plays one step at most, which gives the dialog
            // time to react in between.
            const Step step = std::move(steps_.front());
            steps_.pop_front();
            step.act();
        } else if (++ticks_ > 3000 && grepDialog()) {
            ADD_FAILURE() << "a step waited too long";
            // Emptied so that the destructor does not report the same timeout a second time.
            steps_.clear();
            // This control is clicked first if it is enabled, and Done follows 100 ms later, so
            // the event loop can deal with the first click before the dialog is closed.
            if (control(2000)->isEnabled())
                QTest::mouseClick(control(2000), Qt::LeftButton);
            QTimer::singleShot(100, [] { clickDone(); });
        }
    }

    std::deque<Step> steps_;
    QTimer timer_;
    // Counts waiting ticks over the whole script and is not reset between steps: 3000 ticks of 10
    // ms allow about 30 seconds of waiting in total.
    int ticks_ = 0;
};

class LauncherRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected paths are built on the full form of the directory, which is how the
        // launcher hands picks on.
        root = fullPath(dir.path()).value();
        // All three files hold "foo", but the mask `*.c` leaves out c.h, and b.c is reached only
        // through the subdirectory. "bar" is in a.c alone.
        dir.write("src/a.c", "int foo;\nint bar;\n");
        dir.write("src/sub/b.c", "foo();\n");
        dir.write("src/c.h", "foo\n");
    }

    // The default viewer does not exist, so a test that starts one by mistake gets an error box,
    // which its check for no boxes reports.
    LauncherSetup setup(std::string viewer = "/nonexistent/zanola") const {
        return LauncherSetup{GrepEngineBinding::defaultLibraryPath(), std::move(viewer),
                             OpenerTimes{std::chrono::seconds(20), std::chrono::seconds(20)}};
    }

    // Reads the profile itself and not the launcher's memory; "<missing>" tells an absent key from
    // an empty value.
    static std::string setting(const char* key) { return getProfileString(kProfileSection, key, "<missing>"); }

    TempDir dir;
    testing::ScopedConfigHome configHome{dir.file("config")};
    testing::ScopedRuntimeDir runtime{dir.path()};
    testing::ScriptedUi ui;
    std::string root;
};

TEST_F(LauncherRun, ACommandLineSearchesAtOnceAndAPickGoesToTheEditor) {
    const std::string script = dir.write("rec ord.sh", "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
    ::chmod(script.c_str(), 0755);
    // The quotes keep the script's name, which holds a space, one word of the editor command.
    ASSERT_TRUE(writeProfileString(kProfileSection, kEditorKey, ("'" + script + "'").c_str()));

    DialogScript steps;
    steps.when(searchDone, [&] { doubleClickLine("     1: foo();"); })
        .when([&] { return std::filesystem::exists(script + ".args"); }, clickDone)
        .start();
    EXPECT_EQ(runLauncher({"-s", "-d", root + "/src", "foo", "*.c"}, setup()), 0);

    // The record is the path and one NUL: the editor gets no line number, although a line was
    // picked.
    EXPECT_EQ(TempDir::read(script + ".args"), root + "/src/sub/b.c" + std::string(1, '\0'));
    EXPECT_TRUE(ui.boxes.empty());
    // The settings are kept although they came from the command line.
    EXPECT_EQ(setting("Pattern"), "foo");
    EXPECT_EQ(setting("Filters"), "*.c");
    EXPECT_EQ(setting("Directory"), root + "/src");
    EXPECT_EQ(setting("SearchSubdirectories"), "1");
    EXPECT_EQ(setting(kEditorKey), "'" + script + "'");
}

TEST_F(LauncherRun, AFileLineAsksTheViewerForNoLine) {
    OpenFileServer server;
    std::string problem;
    // Listening starts before the launcher runs, so the pick finds a viewer and the nonexistent
    // program is not needed.
    ASSERT_EQ(server.listen(problem), ListenResult::Listening) << problem;
    std::vector<OpenFileRequest> seen;
    std::thread viewer([&] {
        pollfd entry{server.fd(), POLLIN, 0};
        ::poll(&entry, 1, 30000);
        const ServeResult served = server.serveOne([&](const OpenFileRequest& request) {
            seen.push_back(request);
            return true;
        });
        EXPECT_EQ(served, ServeResult::Handled);
    });
    DialogScript steps;
    steps.when(searchDone, [&] {
             const auto lines = listLines();
             // The header row is recognised by its prefix and the part up to "Size: ", as the
             // values after that are not fixed. The slash before a.c rules out names that merely
             // end in it.
             const auto file = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
                 return line.starts_with("--- FILE: ") && line.find("/a.c  Size: ") != std::string::npos;
             });
             ASSERT_NE(file, lines.end());
             doubleClickLine(*file);
         })
        .when([&] { return !seen.empty(); }, clickDone)
        .start();
    EXPECT_EQ(runLauncher({"-0", "-d", root + "/src", "bar", "*.c"}, setup()), 0);
    // The thread has to be finished before `seen` goes out of scope, and its own check on the
    // served result is made by then.
    viewer.join();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, root + "/src/a.c");
    EXPECT_EQ(seen[0].line, 0);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(LauncherRun, WithoutArgumentsLastTimesSettingsShowAndWait) {
    // The comment, the editor key and the [Other] section are there to show that saving changes
    // the launcher's values and leaves its surroundings as they were.
    const std::string profile = dir.write("config/zanola/system.ini",
                                          "; mine\n[ZNLGREP]\nZNLGREP_EDITOR=gedit\nPattern=kept\nFilters=*.h\n"
                                          "SearchType=1\nDirectory=" +
                                              root + "/src\n[Other]\nKey=value\n");
    DialogScript steps;
    steps.when([] { return grepDialog() != nullptr; },
               [&] {
                   EXPECT_EQ(control<QLineEdit>(3301)->text(), "kept");
                   EXPECT_EQ(control<QLineEdit>(3302)->text(), "*.h");
                   EXPECT_TRUE(control<QAbstractButton>(3101)->isChecked());
                   // A single line in the list shows that no search began by itself: the restored
                   // settings wait for the user.
                   EXPECT_EQ(listLines(), std::vector<std::string>{"Current Directory: " + root + "/src"});
                   // Changed without searching, so the new pattern can reach the profile only by
                   // closing the dialog.
                   control<QLineEdit>(3301)->setText("changed");
                   clickDone();
               })
        .start();
    EXPECT_EQ(runLauncher({}, setup()), 0);
    EXPECT_EQ(setting("Pattern"), "changed");
    EXPECT_EQ(setting(kEditorKey), "gedit");
    EXPECT_EQ(getProfileString("Other", "Key", ""), "value");
    // rfind() from position 0 can match only at the start, so this is a prefix test. It shows that
    // the pattern was replaced in its place, with the comment and the key order kept.
    EXPECT_EQ(TempDir::read(profile).rfind("; mine\n[ZNLGREP]\nZNLGREP_EDITOR=gedit\nPattern=changed\n", 0), 0u);
}

TEST_F(LauncherRun, AnEngineThatCannotBeLoadedEndsTheLauncherWithAnError) {
    // No script plays in this test, so the launcher has to fail before its dialog opens; nothing
    // here would close it.
    LauncherSetup broken = setup();
    broken.engineLibrary = root + "/libZNLREG.so";
    EXPECT_EQ(runLauncher({"foo"}, broken), 1);
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Failed to load ZNLREG.dll!"});
    // The pattern came from the command line, yet a failed start must not save it.
    EXPECT_EQ(setting("Pattern"), "<missing>");
}

TEST(LauncherProgram, HelpPrintsTheSyntax) {
    std::FILE* out = ::popen(ZNL_LAUNCHER_PROGRAM " --help", "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[4096];
    // Read to the end before pclose(), so that the program can write its whole text and exit by
    // itself.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, got);
    // pclose() returns a wait status and not an exit code, so WIFEXITED has to hold before
    // WEXITSTATUS means anything.
    const int status = ::pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(text.starts_with("Usage: znlgrep [OPTION]... [PATTERN [MASK]...]\n")) << text;
    EXPECT_NE(text.find("ZNLGREP_EDITOR"), std::string::npos);
    EXPECT_NE(text.find("  -r       PATTERN is a regular expression: . [a-z] [^a-z] ^ $ \\< \\> * \\+ \\? \\{m,n\\} "
                        "\\(...\\) a\\|b \\1-\\9\n"),
              std::string::npos)
        << "the syntax in one line";
    EXPECT_NE(text.find("WorkerThreads="), std::string::npos);
}

} // namespace
} // namespace znl::launcher
