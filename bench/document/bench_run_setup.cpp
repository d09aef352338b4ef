// Measures what an installed compiler costs the viewer's runs: the first query of a machine (the
// compiler started for its macros and search list, then once per `__has_*` name a header asks),
// a start that finds every answer cached, and a whole run of /usr/include/stdio.h (with its system
// headers) and of a C++ file that includes <vector>, both ways, beside `gcc -E -P` on the same file. Private configuration and cache
// directories; reports figures, asserts nothing.
#include "bench/preprocess/counting_ui.h"
#include "document/document_run_setup.h"
#include "platform/core/program_output.h"
#include "preprocess/processed_document.h"
#include "preprocess/run.h"
#include "settings/profile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace znl;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 9;
constexpr const char* kCompiler = "gcc";

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Milliseconds of the setup alone, and of the setup with the run.
std::pair<double, double> timeRun(const std::string& input) {
    const auto start = Clock::now();
    PROCESSED_DOCUMENT document;
    DocumentRunSetup setup;
    if (!document.open(input) || !setup.prepare(document))
        return {-1, -1};
    const double prepared = millisecondsSince(start);
    setup.settings().processBackgroundInitially = false;
    if (!runFull(document, setup.settings(), setup.predefines()))
        return {-1, -1};
    return {prepared, millisecondsSince(start)};
}

} // namespace

int main() {
    ProgramOutput probe;
    std::string problem;
    if (!runProgram({kCompiler, "--version"}, probe, problem) || probe.exitStatus != 0) {
        std::printf("bench_run_setup: no %s, nothing measured\n", kCompiler);
        return 0;
    }
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("zanola-bench-setup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    CountingUi ui;
    installUi(&ui);
    Profile& settings = profile();
    if (!settings.setInstalledCompiler(kCompiler) || !settings.setProcessIncludedFiles(true) ||
        !settings.setProcessSystemIncludedFiles(true)) {
        std::fprintf(stderr, "bench_run_setup: cannot write the profile in %s\n", home.c_str());
        return 1;
    }

    const std::string vector = (home / "vector.cpp").string();
    if (FILE* file = std::fopen(vector.c_str(), "w")) {
        std::fputs("#include <vector>\n", file);
        std::fclose(file);
    }
    std::printf("installed compiler %s (median of %d; first = empty cache)\n", kCompiler, kRepeats);
    for (const std::string& input : {std::string("/usr/include/stdio.h"), vector}) {
        const auto [firstSetup, firstRun] = timeRun(input);
        std::vector<double> setups, runs, gcc;
        for (int i = 0; i < kRepeats; ++i) {
            const auto [setup, run] = timeRun(input);
            setups.push_back(setup);
            runs.push_back(run);
            const auto start = Clock::now();
            ProgramOutput output;
            runProgram({kCompiler, "-E", "-P", input}, output, problem);
            gcc.push_back(millisecondsSince(start));
        }
        std::printf("%s\n", input.c_str());
        std::printf("  first query:   setup %7.2f ms, setup + run %7.2f ms\n", firstSetup, firstRun);
        std::printf("  cached start:  setup %7.2f ms, setup + run %7.2f ms\n", median(setups), median(runs));
        std::printf("  gcc -E -P:     %7.2f ms\n", median(gcc));
    }
    if (ui.boxes)
        std::printf("  %d boxes were shown\n", ui.boxes);
    installUi(nullptr);
    std::filesystem::remove_all(home);
    return 0;
}
