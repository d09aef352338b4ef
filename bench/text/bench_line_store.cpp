// Figures of the line store on a generated C-like file of 65,000 lines: loading, sequential and
// random fetching, and the memory the store takes beside the text.
#include "text/line_store.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kLines = 65000;

/// C-like text: functions of declarations, statements, comments and blank lines, indented with
/// tabs and spaces, about 64 bytes a line.
std::string generateSource() {
    // The fixed seed gives the same text on each run, so figures from different runs can be
    // compared.
    std::mt19937 random(1);
    static const char* const kStatements[] = {
        "result = compute_value(buffer, length, flags & MASK_BITS);",
        "if (pointer == NULL || count > LIMIT) return ERROR_INVALID_ARGUMENT;",
        "for (index = 0; index < table_size; ++index) total += table[index];",
        "memcpy(destination + offset, source, (size_t)bytes_to_copy);",
        "state->position = advance(state->position, step, direction);",
        "/* keep the cursor inside the visible range of the window */",
        "#if defined(USE_FAST_PATH) && USE_FAST_PATH > 1",
        "#endif",
        "while (*cursor != '\\0' && *cursor != '\\n') cursor++;",
        "printf(\"%s:%u: %s\\n\", file_name, line_number, message);",
        "x",
        "",
    };
    std::string text;
    text.reserve(kLines * 66u);
    for (std::uint32_t line = 0; line < kLines; ++line) {
        // Of the 16 kinds one is a function header, one a brace and the other fourteen are
        // indented statements.
        const std::uint32_t kind = random() % 16;
        if (kind == 0) {
            text += "static int function_" + std::to_string(line) + "(struct context* state, unsigned flags)";
        } else if (kind == 1) {
            text += line % 2 ? "{" : "}";
        } else {
            const std::uint32_t depth = 1 + random() % 4;
            // Two of the three remainders are nonzero, so tabs come up about twice as often as
            // spaces. The whole indent of one to four characters is of one sort.
            text.append(depth, random() % 3 ? '\t' : ' ');
            text += kStatements[random() % (sizeof kStatements / sizeof *kStatements)];
            if (random() % 5 < 2)
                text += "\t\t// checked against the limits of revision " + std::to_string(random() % 100000);
        }
        // The last line gets its newline too; splitLines takes a line only when it meets one.
        text += '\n';
    }
    return text;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The second field of statm is the resident set in pages. With pages of 4096 bytes each counts as
// 4 KB. If the file can't be read the result is 0.
long currentRssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Linux gives ru_maxrss in kilobytes. It is the highest value of the whole process so far and does
// not fall when stores are freed.
long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Bytes by purpose, worked out from the sizes the blocks record; what the allocator adds is not in
// them. `headers` starts with the store object itself, and measure adds one LINES_BUFFER per
// block.
struct StoreMemory {
    std::uint64_t textAreas = 0;
    std::uint64_t lineTables = 0;
    std::uint64_t lineEnds = 0;
    std::uint64_t headers = sizeof(znl::LINE_STORE);
    std::uint32_t blocks = 0;
    std::uint64_t total() const { return textAreas + lineTables + lineEnds + headers; }
};

StoreMemory measure(const znl::LINE_STORE& store) {
    StoreMemory memory;
    for (const znl::LINES_BUFFER* block = store.head; block; block = block->next) {
        memory.textAreas += block->textSize;
        // Counts the capacity, not the lines in use, so room a block has not filled is part of the
        // figure.
        memory.lineTables += block->lineCapacity * sizeof(std::uint32_t);
        // Two bits per line, four lines to a byte, rounded up: a capacity of 5 gives (5 + 3) / 4 =
        // 2 bytes.
        memory.lineEnds += (block->lineCapacity + 3u) / 4u;
        memory.headers += sizeof(znl::LINES_BUFFER);
        ++memory.blocks;
    }
    return memory;
}

/// The lines of `text` as NUL-terminated strings in one buffer, as a loader hands them over.
std::vector<const char*> splitLines(std::string& text) {
    // The pointers lead into `text`, which must outlive them and must not be changed in size.
    // "a\nb\n" becomes "a\0b\0" with pointers to offsets 0 and 2.
    std::vector<const char*> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            text[i] = '\0';
            lines.push_back(text.data() + start);
            start = i + 1;
        }
    }
    return lines;
}

// Appends the lines in order to a new store. A store that could not be created or a refused line
// ends the program, since figures of a partly loaded store would mean nothing.
znl::Owned<znl::LINE_STORE> loadStore(const std::vector<const char*>& lines, std::uint32_t sizeHint) {
    znl::Owned<znl::LINE_STORE> store = znl::LINE_STORE::create(sizeHint);
    for (const char* line : lines)
        if (!store || !store->append(line)) {
            std::fprintf(stderr, "loading failed\n");
            std::exit(1);
        }
    return store;
}

} // namespace

int main() {
    std::string text = generateSource();
    // Includes one byte per line for the newline. Splitting overwrites those bytes and keeps the
    // size, so the speeds and the memory ratio refer to the text as a file would hold it.
    const std::uint32_t textBytes = static_cast<std::uint32_t>(text.size());
    std::vector<const char*> lines = splitLines(text);
    const auto lineCount = static_cast<std::uint32_t>(lines.size());
    std::printf("bench_line_store: %u lines, %.2f MB of text\n", lineCount, textBytes / 1e6);

    // The first load, into a fresh heap, shows what the store adds to the resident set.
    const long rssBefore = currentRssKb();
    // This store lives to the end of main: the resident set is read while it is held, and the
    // fetches and the memory count use it as well.
    const znl::Owned<znl::LINE_STORE> store = loadStore(lines, textBytes);
    const long rssAfter = currentRssKb();

    // Loading: the best of several rounds, each into a fresh store sized from the file size.
    double bestLoad = 1e9;
    for (int round = 0; round < 15; ++round) {
        const auto start = Clock::now();
        const znl::Owned<znl::LINE_STORE> loaded = loadStore(lines, textBytes);
        // The time is taken before `loaded` goes out of scope, so freeing the store is not part of
        // the load.
        bestLoad = std::min(bestLoad, seconds(Clock::now() - start));
    }
    std::printf("  append (load):     %8.1f MB/s   (%.2f ms per load)\n", textBytes / 1e6 / bestLoad,
                bestLoad * 1e3);

    // Takes in the first byte of each fetched line and is printed at the end, so the compiler
    // can't drop the fetches as unused. A blank line adds its NUL, which is 0.
    std::uint64_t checksum = 0;
    const int sequentialPasses = 40;
    auto start = Clock::now();
    // Line numbers start at 1, so the last one is lineCount itself.
    for (int pass = 0; pass < sequentialPasses; ++pass)
        for (std::uint32_t n = 1; n <= lineCount; ++n)
            checksum += static_cast<unsigned char>(store->fetch(static_cast<std::uint32_t>(n))[0]);
    const double sequential = seconds(Clock::now() - start);
    std::printf("  sequential fetch:  %8.1f M lines/s\n", sequentialPasses * double(lineCount) / sequential / 1e6);

    std::mt19937 random(2);
    // The line numbers are drawn before the clock starts, which keeps the generator's cost out of
    // the fetch time. The remainder plus 1 lies between 1 and lineCount.
    std::vector<std::uint32_t> order(2000000);
    for (std::uint32_t& n : order)
        n = static_cast<std::uint32_t>(1 + random() % lineCount);
    start = Clock::now();
    for (std::uint32_t n : order)
        checksum += static_cast<unsigned char>(store->fetch(n)[0]);
    const double randomTime = seconds(Clock::now() - start);
    std::printf("  random fetch:      %8.1f M lines/s\n", order.size() / randomTime / 1e6);

    const StoreMemory memory = measure(*store);
    std::printf("  store memory:      %8.2f MB = %.3f x the text (%u blocks: text areas %.2f MB, "
                "line tables %.2f MB, line ends %.2f MB, headers %llu bytes)\n",
                memory.total() / 1e6, double(memory.total()) / textBytes, memory.blocks, memory.textAreas / 1e6,
                memory.lineTables / 1e6, memory.lineEnds / 1e6, static_cast<unsigned long long>(memory.headers));
    // Both values are in KB, so dividing by 1024 gives MB. The peak also covers the stores of the
    // timed rounds, each of which existed beside the first one.
    std::printf("  RSS:               %8.2f MB grown by the first load, %.2f MB peak (with the generated text)\n",
                (rssAfter - rssBefore) / 1024.0, peakRssKb() / 1024.0);
    std::printf("  (checksum %llu)\n", static_cast<unsigned long long>(checksum));
    return 0;
}
