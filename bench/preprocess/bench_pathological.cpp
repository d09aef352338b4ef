// Measures inputs that once made a run slow or fail: a chain of macros whose bodies use the
// previous one twice (`#define A1 A0 + A0` … `#if An`) in both expression modes, a file that
// includes itself twice with the nesting question answered Yes, and thousands of includes and
// redefinitions of one name. Reports figures; asserts nothing.
#include "bench/preprocess/counting_ui.h"
#include "platform/core/ui.h"
#include "preprocess/file_processing.h"
#include "preprocess/full_condition.h"
#include "preprocess/run_context.h"
#include "preprocess/run_settings.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol_table.h"
#include "preprocess/ui_run_questions.h"
#include "settings/profile.h"
#include "text/result_codes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace znl;
using Clock = std::chrono::steady_clock;

// `code` is the result of the open if that failed, otherwise that of the processing; a failed open
// still carries the time it took.
struct Outcome {
    double milliseconds;
    int code;
};

/// Processes `path` with its includes as a full run would, once.
Outcome timeFile(const std::filesystem::path& path) {
    // Settings, run context and include search list are made before the clock starts, so the
    // figure covers only loading the file, creating the table and processing.
    const RunSettings settings = RunSettings::fromProfile();
    RunContext run(settings, uiRunQuestions());
    run.includeSearch().build(settings, uiRunQuestions());
    const auto start = Clock::now();
    SOURCE_FILE file(8, true);
    int code = file.open(path.string());
    if (code == kDone) {
        Owned<SYMBOL_TABLE> table = SYMBOL_TABLE::create(SYMBOL_TABLE::kIncludedFilesProcessed, 0);
        code = table ? processFile(run, file, *table, kProcessUserIncludes | kProcessSystemIncludes, nullptr)
                     : kOutOfMemory;
    }
    // The table has already left its scope here, while `file` and `run` are destroyed only after
    // the clock is read.
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), code};
}

// With n = 2 and an empty prefix the text is `A0 1`, `A1 A0 + A0`, `A2 A1 + A1`, one per line.
// Written out in full, `An` holds 2^n ones: about a million for 20, 268 million for 28.
std::string doublingChain(int n, const char* prefix) {
    std::string text = std::string(prefix) + "A0 1\n";
    for (int i = 1; i <= n; ++i)
        text += prefix + ("A" + std::to_string(i)) + " A" + std::to_string(i - 1) + " + A" + std::to_string(i - 1) + "\n";
    return text;
}

// The temporary stream closes at the end of the statement, so the file is complete before a caller
// processes it.
void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// `ui` comes by reference, so the boxes counted while the `timeFile` argument was evaluated are
// included.
void report(const char* what, const Outcome& outcome, const CountingUi& ui) {
    std::printf("%-58s %10.2f ms  result %d, %d boxes\n", what, outcome.milliseconds, outcome.code, ui.boxes);
}

} // namespace

int main() {
    const std::filesystem::path directory = std::filesystem::temp_directory_path() / "zanola-bench-pathological";
    std::filesystem::create_directories(directory);
    ::setenv("XDG_CONFIG_HOME", (directory / "config").c_str(), 1);
    if (!profile().setWorkingDirectory(directory.string())) {
        std::fprintf(stderr, "bench_pathological: cannot write the profile in %s\n", directory.c_str());
        return 1;
    }
    CountingUi counting;
    ScopedUi scoped(counting);

    // If the cost doubled with each level, 28 would take 256 times as long as 20, and 40 about a
    // million times.
    for (int n : {20, 24, 28, 40}) {
        const auto path = directory / ("doubling" + std::to_string(n) + ".c");
        write(path, doublingChain(n, "#define ") + "#if A" + std::to_string(n) + "\n#endif\n");
        // The counter runs on between cases; it is cleared so that each line reports only its own
        // boxes.
        counting.boxes = 0;
        const std::string what = "classic #if A" + std::to_string(n) + " over a doubling chain";
        report(what.c_str(), timeFile(path), counting);
    }
    {
        MacroTable macros;
        // The empty prefix leaves out `#define `, as the table takes a bare name and body.
        const std::string chain = doublingChain(28, "");
        // Every line ends in a newline, so `find` always succeeds and `at` finishes exactly at the
        // size: for `A0 1`, `end` is 4 and the next line starts at 5.
        for (std::size_t at = 0; at < chain.size();) {
            const std::size_t end = chain.find('\n', at);
            macros.define(std::string_view(chain).substr(at, end - at));
            at = end + 1;
        }
        // Started after the definitions, so only the evaluation is timed.
        const auto start = Clock::now();
        const FullConditionResult result = evaluateFullCondition("A28", macros);
        std::printf("%-58s %10.2f ms  %s\n", "full-mode #if A28 over a doubling chain",
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                    result.evaluated ? "evaluated" : result.error.c_str());
    }
    {
        const auto path = directory / "main.c";
        // With no guard, nothing in the file itself ends the nesting, and each level asks for two
        // more.
        write(path, "#include \"main.c\"\n#include \"main.c\"\nint x;\n");
        counting.boxes = 0;
        report("main.c including itself twice, nesting question answered Yes", timeFile(path), counting);
    }
    {
        // After the first include the guard leaves the body out, so the figure is mostly the cost
        // of the include itself.
        write(directory / "guarded.h", "#ifndef GUARDED_H\n#define GUARDED_H\n#endif\n");
        std::string includes, redefinitions;
        for (int i = 0; i < 20000; ++i) {
            includes += "#include \"guarded.h\"\n";
            // Each definition has a different value, so no two are identical.
            redefinitions += "#define NAME " + std::to_string(i) + "\n";
        }
        counting.boxes = 0;
        write(directory / "includes.c", includes);
        report("20,000 includes of a guarded header", timeFile(directory / "includes.c"), counting);
        counting.boxes = 0;
        write(directory / "redefinitions.c", redefinitions);
        report("20,000 definitions of one name", timeFile(directory / "redefinitions.c"), counting);
    }
    // With an error code the removal does not throw, and a leftover directory does not change the
    // exit status.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    return 0;
}
