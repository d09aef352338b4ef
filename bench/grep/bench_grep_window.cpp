// The viewer's grep window searching /usr/include for a word, with its slices given at the frame's
// idle moments by the event loop, beside the same search sliced headless in a tight loop. The
// idle loop should cost little: the ratio shows what it adds.
#include "grep/session.h"
#include "platform/gui/qt_ui.h"
#include "settings/profile.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/grep_engine_binding.h"
#include "viewer/shell/grep_window.h"
#include "viewer/shell/main_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
const char* kRoot = std::getenv("BENCH_GREP_ROOT") ? std::getenv("BENCH_GREP_ROOT") : "/usr/include";
constexpr const char* kPattern = "uint32_t";
constexpr int kRounds = 3;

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
        if (window->objectName() == "ZNLGREPDLG")
            return window;
    return nullptr;
}

/// Starts the search in `dialog` with the bench's fields and returns once it finished.
double searchThroughTheEventLoop(QWidget* dialog) {
    dialog->findChild<QLineEdit*>("3300")->setText(kRoot);
    dialog->findChild<QLineEdit*>("3301")->setText(kPattern);
    dialog->findChild<QLineEdit*>("3302")->setText("*");
    dialog->findChild<QAbstractButton*>("3102")->setChecked(true);
    dialog->findChild<QAbstractButton*>("3201")->setChecked(true);
    dialog->findChild<QAbstractButton*>("3202")->setChecked(true);
    QEventLoop loop;
    const SearchEnd end(dialog->findChild<QWidget*>("2000"), loop);
    const auto begin = Clock::now();
    dialog->findChild<QAbstractButton*>("3000")->click();
    loop.exec();
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

std::uint16_t answerBySlices(znl::grep::Session*, std::uint16_t code, std::uint32_t, std::intptr_t) {
    return code == znl::grep::kNotifyStarting ? znl::grep::kRunBySlices : 0;
}

/// The same search with REGTimeSlice in a loop and no events at all.
double searchHeadless(znl::GrepEngineBinding& grep) {
    znl::grep::Session* session = grep.REGCreateSession();
    grep.REGSetNotifyCallBack(session, answerBySlices);
    auto* dialog = static_cast<QWidget*>(grep.REGCreateModeless(session, nullptr, nullptr, 0));
    QCoreApplication::processEvents();
    dialog->findChild<QLineEdit*>("3300")->setText(kRoot);
    dialog->findChild<QLineEdit*>("3301")->setText(kPattern);
    dialog->findChild<QLineEdit*>("3302")->setText("*");
    dialog->findChild<QAbstractButton*>("3201")->setChecked(true);
    dialog->findChild<QAbstractButton*>("3202")->setChecked(true);
    const auto begin = Clock::now();
    dialog->findChild<QAbstractButton*>("3000")->click();
    while (grep.REGIsWorking(session))
        grep.REGTimeSlice(session);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    grep.REGDeleteSession(session);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The frame reads and writes its profile: a scratch one, never the user's.
    std::string scratch = (std::filesystem::temp_directory_path() / "zanola-bench-XXXXXX").string();
    if (!mkdtemp(scratch.data()))
        return 1;
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);

    QApplication app(argc, argv);
    const znl::QtUi ui;
    double window = 1e30, headless = 1e30;
    {
        znl::installGrepCommands(znl::commandRegistry());
        znl::profile().writeVersion(); // not a first run: no sample file to open
        znl::MainFrame frame(scratch);
        frame.start({});
        frame.runCommand(znl::command::Grep);
        QWidget* dialog = grepDialog();
        if (!dialog) {
            std::fprintf(stderr, "the grep window did not open\n");
            return 1;
        }
        while (!dialog->isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        znl::GrepEngineBinding grep;
        if (const char* message = grep.load()) {
            std::fprintf(stderr, "%s\n", message);
            return 1;
        }
        searchHeadless(grep); // the tree comes into the page cache once, for both
        for (int round = 0; round < kRounds; ++round) {
            window = std::min(window, searchThroughTheEventLoop(dialog));
            headless = std::min(headless, searchHeadless(grep));
        }
        dialog->close();
        QCoreApplication::processEvents();
    }
    std::printf("grep window, %s for %s, best of %d: %.3f s through the idle loop, %.3f s headless, ratio %.2f\n",
                kRoot, kPattern, kRounds, window, headless, window / headless);
    std::filesystem::remove_all(scratch);
    return 0;
}
