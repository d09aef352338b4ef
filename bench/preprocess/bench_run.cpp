// Measures full preprocessing runs of a document as the viewer starts them: a generated
// 30,000-line file that includes 60 guarded headers from two include directories, 400 predefined
// macros of a compiler system (over 14,000 characters, as a modern compiler predefines), 40 user
// defines and a preinclude file. Beside it: the same document in a plain run (no predefines, no
// includes) and the define strings alone. Reports figures; asserts nothing.
#include "bench/preprocess/counting_ui.h"
#include "platform/core/ui.h"
#include "preprocess/define_string_symbols.h"
#include "preprocess/processed_document.h"
#include "preprocess/run.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol_table.h"
#include "settings/profile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace znl;
using Clock = std::chrono::steady_clock;

// A target, not an exact length: generate() stops at the first item that reaches it, so a
// four-line function or a conditional block can carry main.c a few lines past.
constexpr int kMainLines = 30000;
constexpr int kHeadersPerDirectory = 30;
constexpr int kPredefinedMacros = 400;
constexpr int kUserDefines = 40;
// An odd count, so the sorted timings have one middle element, seconds[3] of seven, to serve as
// the median.
constexpr int kRepeats = 7;
constexpr int kDefineStringRepeats = 2000;

/// A compiler system whose define string is fixed.
class FixedPredefines : public CompilerPredefines {
public:
    // Owning the text here lets createDefineString() hand out a pointer that stays valid as long
    // as this object lives; that is why freeDefineString() has nothing to release.
    explicit FixedPredefines(std::string defines) : defines_(std::move(defines)) {}
    const char* createDefineString(const char*, const char*) override { return defines_.c_str(); }
    void freeDefineString() override {}
    // Null because this compiler system has no macros to take back.
    const char* createUndefineString(const char*) override { return nullptr; }
    void freeUndefineString() override {}

private:
    std::string defines_;
};

/// Predefined macros in the forms a compiler lists them: numbers, hexadecimal limits with
/// suffixes, character literals, words, expressions and bare names.
std::string compilerDefines() {
    // Six macros are already in this opening text, which is why the loop below subtracts 6 from
    // kPredefinedMacros.
    std::string text = "__GNUC__=12;__GNUC_MINOR__=2;__x86_64__;__linux__;__STDC__=1;__STDC_VERSION__=201710L";
    // Both floors must be met: at least 14,000 characters and at least 400 macros. The entries
    // average about 30 characters, so the length is reached last and the loop runs on past i =
    // 394.
    for (int i = 0; text.size() < 14000 || i < kPredefinedMacros - 6; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 5) {
        // Only multiples of 5 get a __SIZEOF_TYPE_ name. The values run from 1 to 16: i = 5 gives
        // 6 and i = 10 gives 11, so condition() finds some above its limit of 8 and some not.
        case 0: text += ";__SIZEOF_TYPE_" + n + "__=" + std::to_string(i % 16 + 1); break;
        case 1: text += ";__INT_LIMIT_" + n + "_MAX__=0x7fffffffffffffffL"; break;
        // The modulus keeps the escape to a single digit, '\x1' to '\x9'.
        case 2: text += ";__CHAR_" + n + "__='\\x" + std::to_string(i % 9 + 1) + "'"; break;
        case 3: text += ";__TYPE_OF_" + n + "__=long unsigned int"; break;
        default: text += ";__HAVE_FEATURE_NUMBER_" + n + "__"; break;
        }
    }
    return text;
}

// Joins the entries with semicolons and none in front:
// USER_FEATURE_0;USER_FEATURE_1=1;USER_FEATURE_2 and so on. Odd numbers carry the value 1, even
// ones are bare names.
std::string userDefines() {
    std::string text;
    for (int i = 0; i < kUserDefines; ++i)
        text += (i ? ";" : "") + std::string("USER_FEATURE_") + std::to_string(i) + (i % 2 ? "=1" : "");
    return text;
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// when save() returns. Binary mode writes the newlines unchanged.
void save(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

/// Text lines the way C code looks, with small balanced blocks.
void codeLines(std::string& out, int& lines, int serial) {
    const std::string n = std::to_string(serial);
    // Every third serial makes a four-line function and the others a one-line variable. The
    // caller's line counter must grow by exactly what is appended, because the loops in header()
    // and generate() end on it.
    if (serial % 3 == 0) {
        // The braces inside the string literal balance and must not count as a block; only the
        // function body and the if body are real ones.
        out += "static int function_" + n + "(int value) {\n    if (value) { return value * " + n + "; }\n"
               "    return \"{ not a block }\"[0];\n}\n";
        lines += 4;
    } else {
        out += "int variable_" + n + " = " + std::to_string(serial % 977) + ";\n";
        ++lines;
    }
}

/// Conditions on predefined, user and header macros.
std::string condition(std::mt19937& random) {
    switch (random() % 5) {
    case 0: return "#if __GNUC__ >= 4 && defined(__x86_64__)\n";
    // Draws from twice the number of user defines, so numbers 40 to 79 name macros that
    // userDefines() never makes and about half of these tests fail.
    case 1: return "#ifdef USER_FEATURE_" + std::to_string(random() % (2 * kUserDefines)) + "\n";
    // The product is always a multiple of 5, from 0 to 395, matching the numbers for which
    // compilerDefines() makes a __SIZEOF_TYPE_ macro.
    case 2: return "#if __SIZEOF_TYPE_" + std::to_string(random() % 80 * 5) + "__ > 8\n";
    // The outcome depends on position: a guard is defined only once its header has been included,
    // so the same test can fail early in main.c and hold later. PREINCLUDED comes from prefix.h.
    case 3: return "#if defined(HEADER_" + std::to_string(random() % (2 * kHeadersPerDirectory)) + "_H) && PREINCLUDED\n";
    default: return "#if __STDC_VERSION__ >= 199901L || USER_FEATURE_1\n";
    }
}

// The random generator is shared by reference, so each header continues the sequence where the
// previous one stopped. The guard name must be the one condition() tests, HEADER_n_H.
std::string header(const std::string& guard, std::mt19937& random, int serial) {
    std::string out = "#ifndef " + guard + "\n#define " + guard + "\n";
    int lines = 2;
    while (lines < 300) {
        out += condition(random);
        codeLines(out, lines, serial++);
        // The serial has already moved on here, so the alternative macro bears the number of the
        // code that follows the block, not of the code inside it.
        out += "#else\n#define ALTERNATIVE_" + std::to_string(serial) + " 1\n#endif\n";
        lines += 5;
        codeLines(out, lines, serial++);
    }
    return out + "#endif\n";
}

struct Input {
    std::filesystem::path directory;
    std::filesystem::path main;
    long physicalLines = 0; ///< of the main file and each header once
};

// The caller owns the directory created here and has to remove it; main() does so as its last
// step.
Input generate() {
    Input input;
    // A writable array is needed because mkdtemp replaces the X characters in place and returns
    // the same buffer.
    char pattern[] = "/tmp/zanola-bench-run-XXXXXX";
    input.directory = ::mkdtemp(pattern);
    std::filesystem::create_directories(input.directory / "include");
    std::filesystem::create_directories(input.directory / "system");
    // The fixed seed gives the same document on every run, so figures from different builds can be
    // compared. Adding or reordering draws changes the input.
    std::mt19937 random(2604);
    save(input.directory / "include" / "prefix.h", "#define PREINCLUDED 1\n");
    for (int i = 0; i < 2 * kHeadersPerDirectory; ++i) {
        const bool system = i >= kHeadersPerDirectory;
        // Serials start 1,000 apart so that the functions and variables of different headers do
        // not share names.
        const std::string text = header("HEADER_" + std::to_string(i) + "_H", random, i * 1000);
        save(input.directory / (system ? "system" : "include") / ("h" + std::to_string(i) + ".h"), text);
        // Counts real newlines in the finished text instead of relying on the counter that
        // header() uses to decide when to stop.
        input.physicalLines += std::count(text.begin(), text.end(), '\n');
    }
    std::string out;
    int lines = 0;
    int serial = 0;
    int nextHeader = 0;
    while (lines < kMainLines) {
        if (nextHeader < 2 * kHeadersPerDirectory && lines >= nextHeader * (kMainLines / (2 * kHeadersPerDirectory))) {
            // The split must match the one used when saving: 0 to 29 lie in include and are
            // quoted, 30 to 59 lie in system and take angle brackets.
            const bool system = nextHeader >= kHeadersPerDirectory;
            out += std::string("#include ") + (system ? "<h" : "\"h") + std::to_string(nextHeader++) +
                   (system ? ".h>\n" : ".h\"\n");
            ++lines;
        } else if (random() % 8 == 0) {
            out += condition(random);
            codeLines(out, lines, serial++);
            out += "#endif\n";
            // Accounts for the condition and the #endif; codeLines() has added its own lines.
            lines += 2;
        } else {
            codeLines(out, lines, serial++);
        }
    }
    input.main = input.directory / "main.c";
    save(input.main, out);
    input.physicalLines += lines;
    return input;
}

struct Timing {
    double seconds = 0; ///< the median
    bool succeeded = false;
    std::uint32_t symbols = 0;
    std::uint32_t blocks = 0;
    std::uint32_t included = 0;
};

// Opens the document once, outside the clock, and runs the callable on it seven times, so later
// runs start from a document that has already been processed. The callable takes the document and
// returns whether it succeeded.
template <class Run> Timing timeRuns(const Input& input, Run run) {
    PROCESSED_DOCUMENT document;
    if (!document.open(input.main.string()))
        std::fprintf(stderr, "cannot open %s\n", input.main.c_str());
    std::vector<double> seconds;
    Timing timing;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        const auto start = Clock::now();
        // Overwritten each time, so the report shows the outcome of the last run. The counts below
        // likewise describe the document as that run left it.
        timing.succeeded = run(document);
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    timing.seconds = seconds[seconds.size() / 2];
    // A run may leave no symbol table or block list behind, in which case the figure is 0.
    timing.symbols = document.symbols() ? document.symbols()->count() : 0;
    timing.blocks = document.blocks() ? document.blocks()->blockCount() : 0;
    timing.included = document.sourceFile()->visibleCount();
    return timing;
}

// The line count is supplied by the caller, since the timing does not know how much text a run
// covered. For example, 30,000 lines in 0.030 s print as 30.00 ms and 1.00 M lines/s.
void report(const char* name, const Timing& timing, long lines) {
    std::printf("%-44s %s  %8.2f ms  %6.2f M physical lines/s  %6u symbols  %5u blocks  %5u lines included\n", name,
                timing.succeeded ? "ok    " : "FAILED", timing.seconds * 1e3,
                static_cast<double>(lines) / timing.seconds / 1e6, timing.symbols, unsigned{timing.blocks},
                unsigned{timing.included});
}

/// Entering the compiler's define string and the user's into a new table, per pair.
double timeDefineStrings(const std::string& compiler, const std::string& user) {
    const auto start = Clock::now();
    for (int repeat = 0; repeat < kDefineStringRepeats; ++repeat) {
        // A new table per turn keeps one turn's macros from meeting those of the next as
        // redefinitions. Creating and destroying it is part of the measured time.
        Owned<SYMBOL_TABLE> table = SYMBOL_TABLE::create(0, SYMBOL_TABLE::kDefaultSize);
        enterDefineString(*table, compiler.c_str(), true);
        enterDefineString(*table, user.c_str(), true);
    }
    // A mean in seconds, unlike the median in timeRuns(); main() scales it to microseconds.
    return std::chrono::duration<double>(Clock::now() - start).count() / kDefineStringRepeats;
}

} // namespace

int main() {
    const Input input = generate();
    ::setenv("XDG_CONFIG_HOME", (input.directory / "config").c_str(), 1);
    // XDG_CONFIG_HOME has been pointed into the scratch directory before this first profile()
    // call, to keep the benchmark's settings apart from the user's own. One include directory is
    // given relative, the other absolute.
    if (!profile().setWorkingDirectory(input.directory.string()) ||
        !profile().setIncludeDirectories("include;" + (input.directory / "system").string())) {
        std::fprintf(stderr, "bench_run: cannot write the profile in %s\n", input.directory.c_str());
        return 1;
    }
    CountingUi counting;
    ScopedUi scoped(counting);

    const std::string compiler = compilerDefines();
    // Read only after the profile has been written, then overridden field by field so that the run
    // does not depend on stored defaults.
    RunSettings settings = RunSettings::fromProfile();
    settings.userDefines = userDefines();
    settings.doPreincludeFile = true;
    settings.preincludeFile = "prefix.h";
    settings.processIncludedFiles = settings.processSystemIncludedFiles = true;
    settings.processBackgroundInitially = false;
    // Declared before the lambdas that capture it by reference, and must outlive them.
    FixedPredefines predefines(compiler);

    std::printf("input: main.c %d lines including %d headers from two directories, %ld lines in all; "
                "%zu characters of compiler defines, %d user defines\n",
                kMainLines, 2 * kHeadersPerDirectory, input.physicalLines, compiler.size(), kUserDefines);
    report("full run (predefines, user defines, includes)",
           timeRuns(input, [&](PROCESSED_DOCUMENT& d) { return runFull(d, settings, predefines); }),
           input.physicalLines);
    RunSettings keepNothing = settings;
    keepNothing.deleteSymbolListAfterProcess = true;
    report("full run, DeleteSymbolListAfterProcess",
           timeRuns(input, [&](PROCESSED_DOCUMENT& d) { return runFull(d, keepNothing, predefines); }),
           input.physicalLines);
    RunSettings withoutIncludes = settings;
    // Without includes only main.c is processed, so the rate is computed from kMainLines and not
    // from the total with headers.
    withoutIncludes.processIncludedFiles = withoutIncludes.processSystemIncludedFiles = false;
    report("full run without include processing",
           timeRuns(input, [&](PROCESSED_DOCUMENT& d) { return runFull(d, withoutIncludes, predefines); }),
           kMainLines);
    report("plain run", timeRuns(input, [&](PROCESSED_DOCUMENT& d) { return runPlain(d, settings); }), kMainLines);
    std::printf("define strings alone: %.1f us per run (%zu + %zu characters)\n",
                timeDefineStrings(compiler, settings.userDefines) * 1e6, compiler.size(), settings.userDefines.size());

    // On Linux ru_maxrss is in kilobytes, hence the division by 1024. It is the peak of the whole
    // process, including generating the input, and cannot be assigned to one of the runs.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.1f MB; boxes shown: %d\n", static_cast<double>(usage.ru_maxrss) / 1024.0,
                counting.boxes);
    std::error_code ignored;
    // The error_code overload does not throw, so a failed cleanup cannot spoil a finished
    // benchmark.
    std::filesystem::remove_all(input.directory, ignored);
    return 0;
}
