// The grep engine beside grep -rn, rg -j1 and rg, in one run, over /usr/include and a generated
// tree of about 1 GB (eight copies of /usr/include under the temporary directory, removed at the
// end): a literal, a word, a word ignoring case, a character class, an alternation and a pattern
// that matches nothing. The engine runs alone (its time slices in a loop, no window) and driven
// through the viewer's grep window, whose slices the frame gives at its idle moments between
// events, each with one thread and with the default number of worker threads. Whole processes for
// the tools; best of a few rounds; nothing is asserted.
//
//     build/bench/bench_grep            both trees
//     BENCH_GREP_BIG=0 build/bench/...  /usr/include only (BENCH_GREP_SMALL=0: the big tree only)
//     BENCH_GREP_CASE=literal ...       only the cases whose name holds the text
#include "bench/support/gnu_grep.h"
#include "grep/regex_functions.h"
#include "grep/search.h"
#include "grep/session.h"
#include "grep/settings.h"
#include "platform/core/paths.h"
#include "platform/core/private_profile.h"
#include "platform/gui/qt_ui.h"
#include "settings/profile.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/grep_window.h"
#include "viewer/shell/main_frame.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QListView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Case {
    const char* name;
    const char* pattern; ///< as the engine takes it
    bool regularExpression;
    bool caseSensitive;
    std::vector<std::string> grep; ///< grep's options and pattern
    std::vector<std::string> rg;
};

const Case kCases[] = {
    {"literal", "uint32_t", false, true, {"-F", "uint32_t"}, {"-F", "uint32_t"}},
    {"word", "\\<int\\>", true, true, {"-w", "int"}, {"-w", "int"}},
    {"ignoring case", "error", false, false, {"-F", "-i", "error"}, {"-F", "-i", "error"}},
    {"character class", "[0-9][0-9][0-9][0-9][0-9][0-9]", true, true, {"[0-9][0-9][0-9][0-9][0-9][0-9]"},
     {"[0-9]{6}"}},
    {"alternation", "uint32_t\\|int64_t", true, true, {"uint32_t\\|int64_t"}, {"uint32_t|int64_t"}},
    {"no match", "zqxjv_nowhere", false, true, {"-F", "zqxjv_nowhere"}, {"-F", "zqxjv_nowhere"}},
};

struct Timed {
    double seconds = 1e30;
    long hits = -1; ///< matching lines; -1 when the run failed
    std::string note;
};

template <class Run> Timed best(int rounds, Run run) {
    Timed kept;
    for (int round = 0; round < rounds; ++round) {
        Timed timed = run();
        if (timed.hits < 0)
            return timed;
        if (timed.seconds < kept.seconds)
            kept = timed;
    }
    return kept;
}

Timed runTool(const char* program, std::vector<std::string> arguments) {
    const znl::bench::GrepRun run = znl::bench::runProgram(program, arguments);
    Timed timed;
    timed.seconds = run.seconds;
    timed.hits = run.ok ? static_cast<long>(std::count(run.output.begin(), run.output.end(), '\n')) : -1;
    return timed;
}

Timed grepRn(const Case& c, const std::string& root) {
    std::vector<std::string> arguments{"-rn", "-a"};
    arguments.insert(arguments.end(), c.grep.begin(), c.grep.end());
    arguments.push_back(root);
    return runTool("grep", arguments);
}

Timed ripgrep(const Case& c, const std::string& root, bool oneThread) {
    // Every file as the engine takes it: no ignore files, hidden ones too, binary ones as text.
    std::vector<std::string> arguments{"-n", "--no-heading", "--no-ignore", "--hidden", "-a"};
    if (oneThread)
        arguments.emplace_back("-j1");
    arguments.insert(arguments.end(), c.rg.begin(), c.rg.end());
    arguments.push_back(root);
    return runTool("rg", arguments);
}

/// The settings of one search, as a profile section: the engine and the window both read them.
void writeSearchSettings(const std::string& profile, const char* section, const Case& c, const std::string& root,
                         unsigned threads) {
    auto put = [&](const char* key, const std::string& value) {
        if (!znl::writePrivateProfileString(section, key, value.c_str(), profile.c_str())) {
            std::fprintf(stderr, "bench_grep: cannot write %s\n", profile.c_str());
            std::exit(1);
        }
    };
    put("Directory", root);
    put("Filters", "*");
    put("Pattern", c.pattern);
    put("SearchType", "0");
    put("SearchSubdirectories", "1");
    put("RegularExpressionSearch", c.regularExpression ? "1" : "0");
    put("CaseSensitiveSearch", c.caseSensitive ? "1" : "0");
    put("WorkerThreads", std::to_string(threads));
}

/// The engine alone: a session started and given slices in a loop, as a client without events would.
Timed engineAlone(const znl::grep::RegexFunctions& regex, const std::string& profile, const Case& c,
                  const std::string& root, unsigned threads) {
    writeSearchSettings(profile, "Bench", c, root, threads);
    znl::grep::Session session(regex);
    znl::grep::readSettings(session, profile.c_str(), "Bench");
    session.modal = true;
    const auto begin = Clock::now();
    Timed timed;
    if (znl::grep::startSearch(session) == znl::grep::kRunRefused) {
        timed.note = session.results.size() ? session.results[session.results.size() - 1].text : "refused";
        return timed;
    }
    while (session.walk.working)
        znl::grep::timeSlice(session);
    timed.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    timed.hits = 0;
    for (std::size_t i = 0; i < session.results.size(); ++i)
        timed.hits += session.results[i].item >= 0;
    return timed;
}

/// Ends `loop` when the watched Cancel button goes grayed: the search has finished.
class SearchEnd : public QObject {
public:
    SearchEnd(QWidget* cancel, QEventLoop& loop) : cancel_(cancel), loop_(loop) { cancel->installEventFilter(this); }
    ~SearchEnd() override { cancel_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && !cancel_->isEnabled())
            loop_.quit();
        return false;
    }

private:
    QWidget* cancel_;
    QEventLoop& loop_;
};

QWidget* grepDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "ZNLGREPDLG" && window->isVisible())
            return window;
    return nullptr;
}

/// The viewer's grep window: opened with the case's settings in the frame's profile, started with
/// its Start button, its slices given by the frame's idle loop while the list shows the results.
class ThroughTheWindow {
public:
    explicit ThroughTheWindow(const std::string& scratch) {
        znl::installGrepCommands(znl::commandRegistry());
        if (!znl::profile().writeVersion()) { // not a first run: no sample file to open
            std::fprintf(stderr, "bench_grep: cannot write the frame's profile\n");
            std::exit(1);
        }
        frame_.emplace(scratch);
        frame_->start({});
    }
    ~ThroughTheWindow() { closeWindow(); }

    Timed run(const Case& c, const std::string& root, unsigned threads) {
        closeWindow(); // its settings are written as it goes; the case's go over them
        writeSearchSettings(znl::profile().profileName(), znl::kGrepSection, c, root, threads);
        frame_->runCommand(znl::command::Grep);
        QWidget* dialog = nullptr;
        while (!(dialog = grepDialog()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QEventLoop loop;
        const SearchEnd end(dialog->findChild<QWidget*>("2000"), loop);
        const auto begin = Clock::now();
        dialog->findChild<QAbstractButton*>("3000")->click();
        loop.exec();
        Timed timed;
        timed.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        timed.hits = dialog->findChild<QListView*>("1000")->model()->rowCount();
        return timed;
    }

private:
    void closeWindow() {
        if (QWidget* dialog = grepDialog()) {
            dialog->findChild<QAbstractButton*>("1")->click(); // Done
            while (grepDialog())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }

    std::optional<znl::MainFrame> frame_;
};

/// Eight copies of /usr/include, about 1 GB.
std::string generateBigTree(const std::string& scratch) {
    const std::string root = scratch + "/big";
    std::error_code error;
    fs::create_directories(root, error);
    for (int copy = 0; copy < 8 && !error; ++copy)
        fs::copy("/usr/include", root + "/copy" + std::to_string(copy),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        std::fprintf(stderr, "could not copy /usr/include: %s\n", error.message().c_str());
        return {};
    }
    return root;
}

void printTree(const std::string& root, int rounds, const znl::grep::RegexFunctions& regex,
               const std::string& profile, ThroughTheWindow& window) {
    const unsigned threads = znl::grep::workerThreadsFor(0);
    grepRn(kCases[0], root); // into the page cache
    const Timed listing = engineAlone(regex, profile, Case{"list", "", false, true, {}, {}}, root, 1);
    long long bytes = 0, files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && !entry.is_symlink()) {
            ++files;
            bytes += static_cast<long long>(entry.file_size());
        }
    std::printf("\ntree %s: %lld files, %.0f MB; best of %d; engine threads: 1 and %u; seconds\n", root.c_str(), files,
                static_cast<double>(bytes) / 1e6, rounds, threads);
    (void)listing;
    std::printf("%-16s %9s %9s | %8s %8s %8s | %8s %8s %8s %8s | %6s %6s %6s\n", "case", "hits", "grep hits",
                "grep -rn", "rg -j1", "rg", "engine 1", "engine N", "window 1", "window N", "e1/rg1", "eN/rg",
                "wN/rg");
    const char* only = std::getenv("BENCH_GREP_CASE");
    for (const Case& c : kCases) {
        if (only && std::string(c.name).find(only) == std::string::npos)
            continue;
        const Timed grep = best(rounds, [&] { return grepRn(c, root); });
        const Timed rg1 = best(rounds, [&] { return ripgrep(c, root, true); });
        const Timed rg = best(rounds, [&] { return ripgrep(c, root, false); });
        const Timed e1 = best(rounds, [&] { return engineAlone(regex, profile, c, root, 1); });
        if (e1.hits < 0) {
            std::printf("%-16s %9s %9ld | %8.3f %8.3f %8.3f | engine: %s\n", c.name, "-", grep.hits, grep.seconds,
                        rg1.seconds, rg.seconds, e1.note.c_str());
            continue;
        }
        const Timed eN = best(rounds, [&] { return engineAlone(regex, profile, c, root, threads); });
        const Timed w1 = best(rounds, [&] { return window.run(c, root, 1); });
        const Timed wN = best(rounds, [&] { return window.run(c, root, threads); });
        std::printf("%-16s %9ld %9ld | %8.3f %8.3f %8.3f | %8.3f %8.3f %8.3f %8.3f | %6.2f %6.2f %6.2f\n", c.name,
                    e1.hits, grep.hits, grep.seconds, rg1.seconds, rg.seconds, e1.seconds, eN.seconds, w1.seconds,
                    wN.seconds, e1.seconds / rg1.seconds, eN.seconds / rg.seconds, wN.seconds / rg.seconds);
    }
}

} // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The frame reads and writes its profile: a scratch one, never the user's.
    std::string scratch = (fs::temp_directory_path() / "zanola-bench-grep-XXXXXX").string();
    if (!mkdtemp(scratch.data()))
        return 1;
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    QApplication app(argc, argv);
    const znl::QtUi ui;

    znl::grep::RegexLibrary regex;
    if (const char* message = regex.load(znl::joinPath(znl::programDirectory(), "../lib/libZNLRE.so"))) {
        std::fprintf(stderr, "%s\n", message);
        return 1;
    }
    const std::string profile = scratch + "/bench.ini";
    {
        ThroughTheWindow window(scratch);
        const auto wanted = [](const char* variable) {
            const char* value = std::getenv(variable);
            return !value || std::string(value) != "0";
        };
        if (wanted("BENCH_GREP_SMALL"))
            printTree("/usr/include", 3, regex.functions(), profile, window);
        if (wanted("BENCH_GREP_BIG")) {
            const std::string root = generateBigTree(scratch);
            if (!root.empty())
                printTree(root, 2, regex.functions(), profile, window);
        }
    }
    fs::remove_all(scratch);
    return 0;
}
