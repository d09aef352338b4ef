// Printing a preprocessed 65,000-line file 2 up to PDF: sheets and logical pages per second, and
// the peak memory of the process. Figures only; nothing is asserted.
#include "document/library_predefines.h"
#include "document/viewed_document.h"
#include "preprocess/run.h"
#include "settings/profile.h"
#include "viewer/print/print_device.h"
#include "viewer/print/print_document.h"
#include "viewer/print/printer_setup.h"

#include <QApplication>
#include <QPrinter>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
// An upper limit: only whole functions are written, so 65,000 / 32 gives 2,031 functions and
// 64,992 lines.
constexpr int kLines = 65000;

/// Functions of 32 lines, each with a nested block, comments, tabs and an excluded region (two
/// blocks per function keep the block list within its limit).
void writeSource(const std::string& path) {
    std::ofstream out(path);
    // Advances by the exact length of one function: 8 lines of opening, 20 steps and 4 lines of
    // closing. Changing the text means changing 32 here as well. The starting line also names the
    // function, which keeps f0, f32, f64 unique.
    for (int line = 0; line + 32 <= kLines; line += 32) {
        out << "/* function " << line << " */\n"
            << "static int f" << line << "(int a, int b)\n{\n"
            << "\tint sum = 0;\n"
            << "#if 0\n\tsum = legacy(a, b);\n#endif\n"
            << "\tfor (int i = 0; i < a; ++i) {\n";
        for (int i = 0; i < 20; ++i)
            out << "\t\tsum += b * i + " << i << ";\t// step " << i << "\n";
        out << "\t}\n\treturn sum;\n}\n\n";
    }
}

// A high-water mark that never falls, in kilobytes on Linux. A later reading can only show how far
// the peak rose, not what is in use at that moment.
long peakKilobytes() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zanola-bench-print";
    std::filesystem::create_directories(dir / "config");
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // Created after QT_QPA_PLATFORM is set, because Qt chooses its platform plugin here; offscreen
    // lets the benchmark run without a display.
    QApplication application(argc, argv);
    znl::Profile& profile = znl::profile();
    // The conditions short-circuit, so the first setting that cannot be stored ends the program
    // before anything is measured.
    if (!profile.saveFont(znl::LogicalFont{-200, 0, 400, false, "DejaVu Sans Mono"}) || !profile.setOneUp(false) ||
        !profile.setTwoUp(true) || !profile.setStrikeoutHiddenLines(true)) {
        std::fprintf(stderr, "bench_print: cannot write the profile in %s\n", dir.c_str());
        return 1;
    }

    const std::string source = (dir / "big.c").string();
    writeSource(source);
    const znl::DocumentUse document(znl::VIEWED_DOCUMENT::create(false));
    if (!document || !document->open(source)) {
        std::fprintf(stderr, "cannot open %s\n", source.c_str());
        return 1;
    }
    znl::RunSettings settings = znl::RunSettings::fromProfile();
    settings.processBackgroundInitially = false;
    const auto processStart = Clock::now();
    // Printing works on the document this run leaves behind, so a failure ends the benchmark. The
    // time is kept apart from the printing time.
    if (!znl::runFull(*document, settings, znl::libraryPredefines())) {
        std::fprintf(stderr, "preprocessing failed\n");
        return 1;
    }
    const double processSeconds = std::chrono::duration<double>(Clock::now() - processStart).count();
    // Taken before the printer exists, so this peak covers writing the source and preprocessing
    // it.
    const long beforeKilobytes = peakKilobytes();

    const std::string out = (dir / "big.pdf").string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(out));
    znl::prepareSheets(printer);
    constexpr int kRuns = 3;
    // Starts far above any real duration, so the first run always replaces it.
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        // Each run gets its own device, made outside the clock. It goes out of scope at the end of
        // the turn, before the finished PDF is read back.
        const auto device = znl::makePrinterDevice(printer);
        const auto start = Clock::now();
        if (!znl::printDocument(*document, znl::PrintedView{}, *device, nullptr, profile)) {
            std::fprintf(stderr, "printing failed\n");
            return 1;
        }
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    // The PDF names its page count in its trailer's page tree; pdfinfo is not needed for a figure.
    std::ifstream pdf(out, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    std::size_t pageObjects = 0;
    // The newline in the pattern keeps the /Type /Pages node of the page tree from being counted
    // as a sheet.
    for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1))
        ++pageObjects;
    // Logical pages are taken as two per sheet, so a half-filled last sheet counts in full.
    std::printf("print 2 up, %u lines: preprocessing %.2f s; printing best of %d %.2f s, %zu sheets "
                "(%.1f sheets/s, %.1f logical pages/s); PDF %.1f MB; peak memory %.1f MB (%.1f MB before printing)\n",
                static_cast<unsigned>(document->file()->lineCount()), processSeconds, kRuns, best, pageObjects, pageObjects / best, 2 * pageObjects / best,
                bytes.size() / 1e6, peakKilobytes() / 1024.0, beforeKilobytes / 1024.0);
    // Only the variable's presence matters: set to anything, even an empty value, it keeps the
    // source and the PDF for inspection.
    if (!std::getenv("ZNL_BENCH_KEEP"))
        std::filesystem::remove_all(dir);
    return 0;
}
