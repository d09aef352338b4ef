// Measures a view window offscreen on a generated 65,000-line source that includes 20 guarded
// headers, preprocessed with its includes, in a 200-column by 60-row text pane: a full repaint,
// a page-down scroll and a one-line scroll (each with its paint), median of many; and the time
// from "open this path" to the first painted frame. Reports figures; asserts nothing.
#include "bench/support/bench_window.h"
#include "preprocess/run.h"
#include "settings/profile.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/views/text_window.h"
#include "viewer/views/view_window.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace znl;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 65000;
constexpr int kHeaders = 20;
constexpr int kColumns = 200;
constexpr int kRows = 60;
constexpr int kRepeats = 200;

/// Full runs in the foreground with the generated headers and two predefined macros.
class BenchRunner : public DocumentRunner, private CompilerPredefines {
public:
    // Registers itself last, once the settings are filled in. The registration is a plain pointer
    // to this object, so the destructor takes it back.
    explicit BenchRunner(std::string directory) {
        settings.processIncludedFiles = true;
        settings.processBackgroundInitially = false;
        settings.includeDirectories = std::move(directory);
        setDocumentRunner(this);
    }
    ~BenchRunner() override { setDocumentRunner(nullptr); }
    // Passes itself as the source of the predefined macros; the private base converts only inside
    // this class. The include context is ignored.
    bool run(PROCESSED_DOCUMENT& document, const IncludeContext*) override {
        return runFull(document, settings, *this);
    }

private:
    // A string literal, so freeDefineString has nothing to release. LEVEL=3 decides which groups
    // of main.c are active: their `line % 5` runs through 0, 2, 4, 1, 3, and the condition holds
    // for 0, 2 and 1, three groups in five.
    const char* createDefineString(const char*, const char*) override { return "__GNUC__=12;LEVEL=3"; }
    void freeDefineString() override {}
    const char* createUndefineString(const char*) override { return nullptr; }
    void freeUndefineString() override {}
    RunSettings settings;
};

/// Writes the main file (groups, blocks, comments, tabs, includes) and its headers.
std::string writeSources(const std::filesystem::path& directory) {
    // Each header defines 200 macros, H0_0 to H19_199 in all. The groups in main.c use `line %
    // kHeaders` and `line % 200`, so each name they mention exists.
    for (int h = 0; h < kHeaders; ++h) {
        std::ofstream header(directory / ("header" + std::to_string(h) + ".h"));
        header << "#ifndef HEADER" << h << "\n#define HEADER" << h << "\n";
        for (int n = 0; n < 200; ++n)
            header << "#define H" << h << "_" << n << " " << n << "\n";
        header << "#endif\n";
    }
    const std::filesystem::path main = directory / "main.c";
    std::ofstream out(main);
    int line = 0;
    for (int h = 0; h < kHeaders; ++h, ++line)
        out << "#include \"header" << h << ".h\"\n";
    // The includes take 20 lines, and each pass writes exactly 12, the amount added to `line`.
    // After 5,414 groups the count stands at 64,988. A change to the group's text must change both
    // 12s, or the file no longer has kLines lines.
    while (line < kLines - 12) {
        out << "/* group " << line << ": a comment that spans\n   two lines */\n"
            << "#if LEVEL > " << (line % 5) << "\n"
            << "static int function_" << line << "(int value)\n{\n"
            << "\tif (value > " << line << ") {\n"
            << "\t\treturn value * 2 + H" << (line % kHeaders) << "_" << (line % 200) << "; // doubled\n"
            << "\t}\n\treturn value;\n}\n"
            << "#endif\n\n";
        line += 12;
    }
    // Fills up to the exact length: tail_64989 to tail_65000, 12 lines.
    while (line++ < kLines)
        out << "int tail_" << line << ";\n";
    return main.string();
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
    // Sorts its own copy. For an even count the upper of the two middle values is taken, index 100
    // of 200; an empty list isn't allowed.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The median time of `step` over `kRepeats` runs.
double measure(const std::function<void()>& step) {
    std::vector<double> times;
    for (int n = 0; n < kRepeats; ++n) {
        // The clock covers the whole step, so a step that should include its painting must bring
        // it about before it returns.
        const auto start = Clock::now();
        step();
        times.push_back(milliseconds(Clock::now() - start));
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("znl-bench-views-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    QApplication app(argc, argv);
    const std::string path = writeSources(work);
    // Must exist before the first preprocess() call. Being declared ahead of the windows, it also
    // outlives them.
    BenchRunner runner(work.string());

    std::vector<double> opens;
    for (int n = 0; n < 7; ++n) {
        // A new window for each round, built before the clock starts, so its construction isn't
        // counted.
        BenchWindow window;
        window.resize(1800, 1100);
        const auto start = Clock::now();
        WindowDocumentView* file = window.files->add(WindowDocumentView::openDocumentFile(path, false));
        if (!file || !file->preprocess(nullptr)) {
            std::fprintf(stderr, "bench_views: the file could not be opened and preprocessed\n");
            return 1;
        }
        // `view` is null until the file list has asked the window for a view through
        // createViewWindow, so this can't move above add().
        window.view->resize(window.size());
        window.show();
        // repaint() paints at once instead of queueing, which puts the first frame inside the
        // measured time.
        window.repaint();
        opens.push_back(milliseconds(Clock::now() - start));
    }

    BenchWindow window;
    WindowDocumentView* file = window.files->add(WindowDocumentView::openDocumentFile(path, false));
    file->preprocess(nullptr);
    file->setHighlightComments(true);
    ViewWindow& view = *window.view;
    TextWindow& pane = view.textWindow();
    // Works back from cells to pixels: the bars, the columns and the scroll bar add up to the
    // width. With characters 8 pixels wide, the 200 columns would take 1,600 pixels.
    const int bars = view.lineNumBarWidth() + view.nestingBarWidth();
    const QSize size(bars + kColumns * view.charWidthPixels() + pane.verticalScrollBar()->sizeHint().width(),
                     kRows * view.lineHeightPixels() + pane.horizontalScrollBar()->sizeHint().height());
    window.resize(size);
    view.resize(size);
    window.show();
    // Handles the events of showing and resizing now, so that the first measured repaint doesn't
    // pay for them.
    QApplication::processEvents();

    const double repaint = measure([&] { window.repaint(); });
    // Near the end it jumps back to the top first, so that the key press still has a page to
    // scroll. Such a jump counts in that step's time.
    const double pageDown = measure([&] {
        if (pane.firstLine() + pane.pageLines() > pane.lineRange())
            view.scrollTo(1, 1);
        view.keyNavigation(Qt::Key_PageDown);
        // Scrolling may leave its paint queued; handling the events here brings it into the
        // measured time.
        QApplication::processEvents();
    });
    // Starts again from the top, where 200 single steps have room to scroll.
    view.scrollTo(1, 1);
    const double oneLine = measure([&] {
        view.scrollBy(0, 1);
        QApplication::processEvents();
    });

    std::printf("view window, %d lines with %d headers, %d x %d cells (%d x %d pixels), offscreen\n", kLines, kHeaders,
                pane.pageColumns(), pane.pageLines(), size.width(), size.height());
    std::printf("  %-34s %8.3f ms\n", "open to first frame (median of 7)", median(opens));
    std::printf("  %-34s %8.3f ms\n", "full repaint", repaint);
    std::printf("  %-34s %8.3f ms\n", "page down with its paint", pageDown);
    std::printf("  %-34s %8.3f ms\n", "one-line scroll with its paint", oneLine);
    // Closes the documents before their source directory is deleted. `view`, `pane` and `file`
    // must not be used after this.
    window.files.reset();
    std::filesystem::remove_all(work);
    return 0;
}
