// Measures the search bar offscreen on a generated 65,000-line file in a view window: Forward
// from line 1 to a word that occurs once in the last line (median of many), and Replace All of a
// word on every fourth line (median of seven, each on a fresh copy). Reports figures; asserts
// nothing.
#include "bench/support/bench_window.h"
#include "platform/core/ui.h"
#include "platform/gui/qt_ui.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/search/search_bar.h"
#include "viewer/views/view_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace znl;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 65000;

/// The notes of the search ("Replace session ended.") are answered at once; the cursors and the
/// test for Escape, which handles the pending input, are the program's own and cost what they cost.
class QuietUi : public Ui {
public:
    explicit QuietUi(Ui& program) : program_(program) {}
    BoxAnswer messageBox(const MessageBoxRequest&) override { return BoxAnswer::Ok; }
    void beep() override {}
    void setWaitCursor(bool shown) override { program_.setWaitCursor(shown); }
    void setBackgroundCursor(bool shown) override { program_.setBackgroundCursor(shown); }
    bool keyPressed(int key) override { return program_.keyPressed(key); }
    void yield() override { program_.yield(); }

private:
    Ui& program_;
};

std::string writeSource(const std::filesystem::path& directory) {
    const std::filesystem::path path = directory / "big.c";
    std::ofstream out(path);
    for (int line = 1; line < kLines; ++line)
        out << (line % 4 == 0 ? "\tint value_" : "\tstatic long counter_") << line << " = " << line << "; /* x */\n";
    out << "int needle;\n";
    return path.string();
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Session {
    explicit Session(const std::string& path) {
        file = window.files->add(WindowDocumentView::openDocumentFile(path, false));
        window.resize(1200, 800);
        window.view->resize(window.size());
        window.show();
        bar = std::make_unique<SearchBar>([this] { return SearchTarget{file, window.view}; });
    }
    void click(const char* number) { bar->findChild<QPushButton*>(QString::fromLatin1(number))->click(); }
    void set(const char* number, const char* text) {
        bar->findChild<QLineEdit*>(QString::fromLatin1(number))->setText(QString::fromLatin1(text));
    }
    BenchWindow window;
    WindowDocumentView* file = nullptr;
    std::unique_ptr<SearchBar> bar;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("znl-bench-search-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    QApplication app(argc, argv);
    QtUi program;
    QuietUi quiet(program);
    ScopedUi installed(quiet);
    const std::string path = writeSource(work);

    std::vector<double> finds;
    {
        Session session(path);
        session.set("402", "needle");
        for (int n = 0; n < 31; ++n) {
            session.file->clearSelection();
            session.file->goToLine(1, DocumentView::kCaretOnly);
            session.bar->activeViewChanged();
            const auto start = Clock::now();
            session.click("403");
            finds.push_back(milliseconds(Clock::now() - start));
        }
    }
    std::vector<double> replaces;
    for (int n = 0; n < 7; ++n) {
        Session session(path);
        session.bar->setReplaceShown(true);
        session.set("402", "value");
        session.set("414", "amount");
        const auto start = Clock::now();
        session.click("418");
        replaces.push_back(milliseconds(Clock::now() - start));
    }

    std::printf("search bar, %d lines, offscreen\n", kLines);
    std::printf("  %-44s %8.3f ms\n", "Forward to the only match, in the last line", median(finds));
    std::printf("  %-44s %8.3f ms\n", "Replace All of a word on every 4th line", median(replaces));
    std::filesystem::remove_all(work);
    return 0;
}
