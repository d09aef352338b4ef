// Searching every file under /usr/include with the grep engine as a modeless client drives it
// (Start answered with "the client gives the slices", then REGTimeSlice until done), beside
// `grep -rn` with the same pattern in the same run. Reports MB/s, files/s and the longest slice.
#include "bench/support/gnu_grep.h"
#include "viewer/shell/grep_engine_binding.h"

#include "grep/session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const char* kRoot = std::getenv("BENCH_GREP_ROOT") ? std::getenv("BENCH_GREP_ROOT") : "/usr/include";
constexpr int kRounds = 3;

std::uint16_t answerBySlices(znl::grep::Session*, std::uint16_t code, std::uint32_t, std::intptr_t) {
    return code == znl::grep::kNotifyStarting ? znl::grep::kRunBySlices : 0;
}

struct Case {
    const char* name;
    const char* pattern;
    bool regularExpression;
    bool caseSensitive;
    std::uint16_t searchType;
};

struct Run {
    double seconds = 1e30;
    double longestSlice = 0; ///< seconds
    long matchLines = 0;
    long fileLines = 0;
    long long bytes = 0; ///< of the files listed
};

class Bench {
public:
    explicit Bench(znl::GrepEngineBinding& grep) : grep_(grep) {
        session_ = grep.REGCreateSession();
        grep.REGSetNotifyCallBack(session_, answerBySlices);
        grep.REGSetDirectory(session_, kRoot);
        grep.REGSetFilters(session_, "*");
        dialog_ = static_cast<QWidget*>(grep.REGCreateModeless(session_, nullptr, nullptr, 0));
        QCoreApplication::processEvents();
    }
    ~Bench() { grep_.REGDeleteSession(session_); }

    Run run(const Case& c, bool timeEachSlice) {
        grep_.REGSetPattern(session_, c.pattern);
        session_->searchType = c.searchType;
        session_->recurse = true;
        session_->regularExpression = c.regularExpression;
        session_->caseSensitive = c.caseSensitive;
        fill();
        Run result;
        const auto begin = Clock::now();
        dialog_->findChild<QAbstractButton*>("3000")->click();
        while (grep_.REGIsWorking(session_)) {
            if (timeEachSlice) {
                const auto sliceBegin = Clock::now();
                grep_.REGTimeSlice(session_);
                result.longestSlice =
                    std::max(result.longestSlice, std::chrono::duration<double>(Clock::now() - sliceBegin).count());
            } else {
                grep_.REGTimeSlice(session_);
            }
        }
        result.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        count(result);
        return result;
    }

private:
    /// The fields go into the session when Start is pressed, so they must show the case.
    void fill() {
        dialog_->findChild<QLineEdit*>("3301")->setText(QString::fromLatin1(znl::grep::textOf(session_->pattern)));
        auto check = [this](const char* number, bool on) {
            dialog_->findChild<QAbstractButton*>(number)->setChecked(on);
        };
        check("3100", session_->searchType == znl::grep::kSearchNone);
        check("3102", session_->searchType == znl::grep::kSearchAll);
        check("3200", session_->regularExpression);
        check("3201", session_->caseSensitive);
        check("3202", session_->recurse);
    }

    void count(Run& result) const {
        const znl::grep::ResultList& results = session_->results;
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (results[i].item == znl::grep::kFileLineItem) {
                ++result.fileLines;
                const char* size = std::strstr(results[i].text.c_str(), "  Size: ");
                result.bytes += size ? std::atoll(size + 8) : 0;
            } else if (results[i].item >= 0) {
                ++result.matchLines;
            }
        }
    }

    znl::GrepEngineBinding& grep_;
    znl::grep::Session* session_ = nullptr;
    QWidget* dialog_ = nullptr;
};

/// `grep -rn` over the tree as a whole process; the lines it printed.
long runGrep(const char* pattern, bool regularExpression, bool caseSensitive, double& seconds) {
    std::vector<std::string> arguments{"-rn", "-a"};
    if (!regularExpression)
        arguments.emplace_back("-F");
    if (!caseSensitive)
        arguments.emplace_back("-i");
    arguments.insert(arguments.end(), {"-e", pattern, kRoot});
    const znl::bench::GrepRun run = znl::bench::runGnuGrep(arguments);
    seconds = run.seconds;
    return run.ok ? static_cast<long>(std::count(run.output.begin(), run.output.end(), '\n')) : -1;
}

} // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    znl::GrepEngineBinding grep;
    if (const char* message = grep.load()) {
        std::fprintf(stderr, "%s\n", message);
        return 1;
    }
    {
        Bench bench(grep);
        // Listing every file first gives the amount of text the searches read.
        const Run listing = bench.run({"list", "", false, true, znl::grep::kSearchNone}, false);
        const double megabytes = static_cast<double>(listing.bytes) / 1e6;
        std::printf("tree: %s, %ld files, %.1f MB; listing them: %.3f s; best of %d rounds\n\n", kRoot,
                    listing.fileLines, megabytes, listing.seconds, kRounds);

        const Case cases[] = {
            {"word", "uint32_t", false, true, znl::grep::kSearchAll},
            {"regular expression", "^#[ ]*define [A-Z_][A-Z0-9_]*(", true, true, znl::grep::kSearchAll},
            {"word ignoring case", "error", false, false, znl::grep::kSearchAll},
        };
        std::printf("%-20s %-34s %8s %8s %9s %8s %6s %9s %9s %10s\n", "search", "pattern", "MB/s", "files/s",
                    "grep MB/s", "grep s", "ratio", "hits", "grep hits", "slice max");
        for (const Case& c : cases) {
            Run best;
            for (int round = 0; round < kRounds; ++round) {
                const Run run = bench.run(c, false);
                if (run.seconds < best.seconds)
                    best = run;
            }
            const Run timed = bench.run(c, true);
            double grepBest = 1e30;
            long grepHits = -1;
            for (int round = 0; round < kRounds; ++round) {
                double seconds = 0;
                grepHits = runGrep(c.pattern, c.regularExpression, c.caseSensitive, seconds);
                grepBest = std::min(grepBest, seconds);
            }
            std::printf("%-20s %-34s %8.0f %8.0f %9.0f %8.3f %6.2f %9ld %9ld %8.1f us\n", c.name, c.pattern,
                        megabytes / best.seconds, static_cast<double>(listing.fileLines) / best.seconds,
                        megabytes / grepBest, grepBest, best.seconds / grepBest, best.matchLines, grepHits,
                        timed.longestSlice * 1e6);
        }
    }
    return 0;
}
