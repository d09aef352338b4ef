// Measures the processing of a generated 60,000-line C file with 3,000 conditional groups nested up
// to depth 6 and an include tree of 50 headers, with and without include processing, against
// `gcc -E` on the same input. Reports figures; asserts nothing.
#include "bench/preprocess/counting_ui.h"
#include "platform/core/ui.h"
#include "preprocess/background_control.h"
#include "preprocess/blocks.h"
#include "preprocess/file_processing.h"
#include "preprocess/run_context.h"
#include "preprocess/run_settings.h"
#include "preprocess/ui_run_questions.h"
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
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using namespace znl;
using Clock = std::chrono::steady_clock;

constexpr int kMainLines = 60000;
constexpr int kGroups = 3000;
constexpr int kMaxDepth = 6;
constexpr int kHeaders = 50;
constexpr int kRepeats = 5;

/// Writes a source file and counts its physical and logical lines.
class SourceWriter {
public:
    void line(const std::string& text) {
        out_ += text;
        out_ += '\n';
        ++physical;
        ++logical;
    }
    /// A `#define` spread over two physical lines by a continuation.
    void continuedDefine(int n) {
        out_ += "#define LONG_" + std::to_string(n) + " (1 + \\\n    " + std::to_string(n % 7) + ")\n";
        physical += 2;
        ++logical;
    }
    void save(const std::filesystem::path& path) const { std::ofstream(path, std::ios::binary) << out_; }

    int physical = 0;
    int logical = 0;
    int groups = 0;
    int deepest = 0;

private:
    std::string out_;
};

/// Text lines the way C code looks, with literals, comments and small balanced blocks.
void textLines(SourceWriter& out, std::mt19937& random, int& serial) {
    const int n = serial++;
    switch (random() % 6) {
    case 0:
        out.line("static int function_" + std::to_string(n) + "(int value) {");
        out.line("    const char* text = \"{ not a block }\"; /* nor } this */");
        out.line("    return value * " + std::to_string(n % 97) + " + 'x'; // {");
        out.line("}");
        break;
    case 1:
        out.line("struct record_" + std::to_string(n) + " { int first; long second[" + std::to_string(n % 16 + 1) +
                 "]; };");
        break;
    case 2:
        out.continuedDefine(n);
        break;
    default:
        out.line("int variable_" + std::to_string(n) + " = " + std::to_string(n * 31 % 1000) + " + LEVEL;");
        break;
    }
}

std::string condition(std::mt19937& random) {
    const int feature = static_cast<int>(random() % 40);
    switch (random() % 5) {
    case 0:
        return "#ifdef FEATURE_" + std::to_string(feature);
    case 1:
        return "#ifndef FEATURE_" + std::to_string(feature);
    case 2:
        return "#if LEVEL > " + std::to_string(random() % 8);
    case 3:
        return "#if defined(FEATURE_" + std::to_string(feature) + ") && VERSION >= " + std::to_string(random() % 20);
    default:
        return "#if (LEVEL * 2 + 1) / 3 == " + std::to_string(random() % 5) + " || defined FEATURE_" +
               std::to_string(feature);
    }
}

/// The main file: groups opened, continued and closed at random, up to `kMaxDepth` deep, spread
/// evenly over the lines, with `#include`s of every header at the file level (each header is
/// guarded, so it is read again only to be excluded).
SourceWriter mainFile(std::mt19937& random) {
    SourceWriter out;
    int serial = 0;
    out.line("/* generated */");
    out.line("#include \"h0.h\"");
    struct Open {
        bool elseSeen;
    };
    std::vector<Open> open;
    int groups = 0;
    int nextHeader = 1;
    const int linesPerGroup = (kMainLines - 200) / kGroups; // leaves room for the last groups
    while (out.physical < kMainLines - 2 * kMaxDepth - 8) {
        const bool dueGroup = groups < kGroups && out.physical >= groups * linesPerGroup;
        if (dueGroup && static_cast<int>(open.size()) < kMaxDepth && (open.empty() || random() % 3 != 0)) {
            out.line(condition(random));
            open.push_back({false});
            ++groups;
            out.groups = groups;
            out.deepest = std::max(out.deepest, static_cast<int>(open.size()));
        } else if (!open.empty() && random() % 4 == 0) {
            const unsigned choice = static_cast<unsigned>(random() % 3);
            if (choice == 0 && !open.back().elseSeen) {
                out.line("#elif LEVEL == " + std::to_string(random() % 8));
            } else if (choice == 1 && !open.back().elseSeen) {
                out.line("#else");
                open.back().elseSeen = true;
            } else {
                out.line("#endif");
                open.pop_back();
            }
        } else if (random() % 12 == 0) {
            const int feature = static_cast<int>(random() % 40);
            out.line(random() % 3 ? "#define FEATURE_" + std::to_string(feature)
                                  : "#undef FEATURE_" + std::to_string(feature));
        } else if (nextHeader < kHeaders && open.empty() && out.physical > nextHeader * (kMainLines / kHeaders)) {
            // At the file level, so that every one of these includes is carried out.
            out.line("#include \"h" + std::to_string(nextHeader++) + ".h\"");
        } else {
            textLines(out, random, serial);
        }
    }
    while (!open.empty()) {
        out.line("#endif");
        open.pop_back();
    }
    for (; nextHeader < kHeaders; ++nextHeader)
        out.line("#include \"h" + std::to_string(nextHeader) + ".h\"");
    while (out.physical < kMainLines)
        out.line("int tail_" + std::to_string(out.physical) + ";");
    return out;
}

/// Header `index` of a binary tree: guarded, with definitions, a few groups and the includes of
/// its two children.
SourceWriter header(int index, std::mt19937& random) {
    SourceWriter out;
    int serial = index * 1000;
    const std::string guard = "H" + std::to_string(index) + "_H";
    out.line("#ifndef " + guard);
    out.line("#define " + guard);
    if (index == 0) {
        out.line("#define LEVEL 5");
        out.line("#define VERSION (LEVEL * 3 + 1)");
    }
    for (int child : {2 * index + 1, 2 * index + 2})
        if (child < kHeaders)
            out.line("#include \"h" + std::to_string(child) + ".h\"");
    for (int group = 0; group < 8; ++group) {
        out.line(condition(random));
        out.line("#define FEATURE_" + std::to_string(random() % 40));
        textLines(out, random, serial);
        out.line("#else");
        textLines(out, random, serial);
        out.line("#endif");
        for (int k = 0; k < 6; ++k)
            textLines(out, random, serial);
    }
    out.line("#endif");
    return out;
}

struct Input {
    std::filesystem::path directory;
    std::filesystem::path mainPath;
    int mainLogical = 0;
    int groups = 0;
    int deepest = 0;
    /// Logical lines processed with includes: the main file's and each header's once per
    /// `#include` met on an included line (counted by a first run).
    int headerLogical[kHeaders] = {};
    int headerPhysical = 0;
};

Input generate() {
    Input input;
    char pattern[] = "/tmp/zanola-bench-XXXXXX";
    input.directory = ::mkdtemp(pattern);
    std::filesystem::create_directories(input.directory / "inc");
    std::mt19937 random(4242);
    const SourceWriter main = mainFile(random);
    input.mainPath = input.directory / "main.c";
    main.save(input.mainPath);
    input.mainLogical = main.logical;
    input.groups = main.groups;
    input.deepest = main.deepest;
    for (int i = 0; i < kHeaders; ++i) {
        const SourceWriter h = header(i, random);
        h.save(input.directory / "inc" / ("h" + std::to_string(i) + ".h"));
        input.headerLogical[i] = h.logical;
        input.headerPhysical += h.physical;
    }
    return input;
}

struct Timing {
    double loadSeconds = 1e9;
    double processSeconds = 1e9;
    int code = -1;
    std::uint32_t blocks = 0;
    std::uint32_t included = 0;
};

/// A full run's processing of the main file: best of `kRepeats`.
Timing timeRun(const Input& input, std::uint32_t flags) {
    Timing best;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        BackgroundControl control(true);
        const RunSettings settings = RunSettings::fromProfile();
        RunContext run(settings, uiRunQuestions(), &control);
        run.includeSearch().build(settings, uiRunQuestions());
        const auto start = Clock::now();
        SOURCE_FILE file(8, true);
        if (file.open(input.mainPath.string()) != 0)
            std::fprintf(stderr, "cannot open %s\n", input.mainPath.c_str());
        const auto loaded = Clock::now();
        Owned<SYMBOL_TABLE> table =
            SYMBOL_TABLE::create(SYMBOL_TABLE::kIncludedFilesProcessed, static_cast<std::uint32_t>(profile().symbolHashTableSize()));
        Owned<BLOCK_LIST> blocks = BLOCK_LIST::create();
        best.code = processFile(run, file, *table, flags, blocks.get());
        const auto done = Clock::now();
        best.loadSeconds = std::min(best.loadSeconds, std::chrono::duration<double>(loaded - start).count());
        best.processSeconds = std::min(best.processSeconds, std::chrono::duration<double>(done - loaded).count());
        best.blocks = blocks->blockCount();
        best.included = file.visibleCount();
    }
    return best;
}

/// `gcc -E` of the main file with the include directory: best of `kRepeats`, or a negative time
/// when gcc cannot be run.
double timeGcc(const Input& input) {
    const std::string include = "-I" + (input.directory / "inc").string();
    const std::string mainPath = input.mainPath.string();
    const char* argv[] = {"gcc", "-E", include.c_str(), mainPath.c_str(), "-o", "/dev/null", nullptr};
    double best = -1;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        const auto start = Clock::now();
        pid_t pid = 0;
        if (::posix_spawnp(&pid, "gcc", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return -1;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

/// Logical lines a run with includes processes: the main file's, and each header's for every
/// inclusion. Headers are guarded, so each is included from its parent and from the main file
/// once and read in full every time.
long logicalWithIncludes(const Input& input) {
    long lines = input.mainLogical;
    for (int i = 0; i < kHeaders; ++i)
        lines += 2L * input.headerLogical[i] - (i == 0 ? input.headerLogical[i] : 0);
    return lines;
}

void report(const char* name, const Timing& timing, long logicalLines) {
    std::printf("%-28s code %d  load %7.2f ms  process %7.2f ms  %6.2f M logical lines/s "
                "(%5.2f M with load)  %u blocks, %u lines included\n",
                name, timing.code, timing.loadSeconds * 1e3, timing.processSeconds * 1e3,
                static_cast<double>(logicalLines) / timing.processSeconds / 1e6,
                static_cast<double>(logicalLines) / (timing.processSeconds + timing.loadSeconds) / 1e6,
                unsigned{timing.blocks}, unsigned{timing.included});
}

} // namespace

int main() {
    const Input input = generate();
    ::setenv("XDG_CONFIG_HOME", (input.directory / "config").c_str(), 1);
    if (!profile().setIncludeDirectories((input.directory / "inc").string())) {
        std::fprintf(stderr, "bench_processing: cannot write the profile in %s\n", input.directory.c_str());
        return 1;
    }
    CountingUi counting;
    ScopedUi scoped(counting);

    std::printf("input: main.c %d lines (%d logical) with %d groups nested up to %d deep; %d headers of %d lines\n",
                kMainLines, input.mainLogical, input.groups, input.deepest, kHeaders, input.headerPhysical);
    const Timing plain = timeRun(input, 0);
    report("without include processing", plain, input.mainLogical);
    const long withIncludes = logicalWithIncludes(input);
    const Timing included = timeRun(input, kProcessUserIncludes | kProcessSystemIncludes);
    report("with include processing", included, withIncludes);
    const double gcc = timeGcc(input);
    if (gcc < 0)
        std::printf("gcc -E: could not be run\n");
    else
        std::printf("%-28s %7.2f ms (process started and waited for)  %6.2f M logical lines/s; "
                    "ours with includes and load is %.1fx as fast\n",
                    "gcc -E, same input", gcc * 1e3, static_cast<double>(withIncludes) / gcc / 1e6,
                    gcc / (included.processSeconds + included.loadSeconds));
    std::printf("boxes shown: %d\n", counting.boxes);
    std::error_code ignored;
    std::filesystem::remove_all(input.directory, ignored);
    return 0;
}
