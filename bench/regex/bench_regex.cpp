// Throughput of the regex library over every header under /usr/include, line by line and over the
// text as one block through its candidates (as the grep engine drives it), compared in the same run
// with `grep -c` on the same text (the time of the whole grep process).
#include "bench/support/gnu_grep.h"
#include "regex/library.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Rounds per timed search of the corpus and of the 10 MB lines. The fastest round counts, because
// other load on the machine can lengthen a run but not shorten it.
constexpr int kRounds = 3;

// Line i runs from lines[i] up to, but not including, the '\n' at lines[i + 1] - 1. For the text
// "ab\n\nc\n" the offsets are 0, 3, 4 and 6, so there is one entry more than there are lines.
struct Corpus {
    std::vector<char> text;          ///< the lines, each ended by '\n'
    std::vector<std::size_t> lines;  ///< offsets of the line starts, then the end of the text
    std::size_t bytes = 0;
};

// Puts the same bytes into corpus.text and into the file at copyPath, so that grep and the library
// search identical input. The copy is flushed when the stream is destroyed on return, before grep
// is started on it.
Corpus loadHeaders(const char* root, const std::string& copyPath) {
    Corpus corpus;
    std::ofstream copy(copyPath, std::ios::binary);
    std::error_code error;
    // With the error_code overload a root that can't be opened gives the end iterator, so the
    // corpus comes out empty instead of an exception being thrown.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // is_regular_file follows links, so links need their own test; without it a header that is
        // also reachable through a link would be counted twice.
        if (error || !it->is_regular_file(error) || it->is_symlink(error))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::vector<char> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file without a final newline would run into the first line of the next one. The
        // newline is added before the content goes to either destination, which keeps the two
        // alike.
        if (!content.empty() && content.back() != '\n')
            content.push_back('\n');
        copy.write(content.data(), static_cast<std::streamsize>(content.size()));
        corpus.text.insert(corpus.text.end(), content.begin(), content.end());
    }
    corpus.bytes = corpus.text.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < corpus.text.size(); ++i)
        if (corpus.text[i] == '\n') {
            corpus.lines.push_back(start);
            start = i + 1;
        }
    corpus.lines.push_back(start); // the end of the last line, so that line i ends before lines[i + 1]
    return corpus;
}

// The defaults stand for a search that gave no result: its speed prints as 0 and its hits as -1.
// The huge time also lets the first round win the std::min.
struct Figure {
    double seconds = 1e30;
    long matches = -1;
};

/// Line by line, as a caller that has split the text into lines drives the library.
long matchLines(znl::REGULAR_EXPRESSION* re, const Corpus& corpus) {
    long matches = 0;
    // The last offset is only an end, hence i + 1. An empty corpus holds the single offset 0 and
    // gives no iteration.
    for (std::size_t i = 0; i + 1 < corpus.lines.size(); ++i) {
        const char* line = corpus.text.data() + corpus.lines[i];
        // The - 1 leaves out the '\n'. A blank line with starts 3 and 4 gets length 4 - 3 - 1 = 0.
        const std::size_t length = corpus.lines[i + 1] - corpus.lines[i] - 1;
        // Adds 1 per matching line, however many matches the line holds, which is how grep -c
        // counts.
        matches += REMatchLineWide(re, line, length) == 1;
    }
    return matches;
}

/// Over the text as one block, as the grep engine drives it: only the lines around the library's
/// candidates are looked at.
long matchBlock(znl::REGULAR_EXPRESSION* re, const Corpus& corpus) {
    const char* text = corpus.text.data();
    const std::size_t length = corpus.text.size();
    long matches = 0;
    // `from` is the start of a line on each pass: first 0, then the byte after the '\n' of the
    // line just tested.
    for (std::size_t from = 0; from < length;) {
        const std::size_t candidate = REFindCandidateWide(re, text, length, from);
        if (candidate >= length)
            break;
        // Looking back no further than `from` is enough, since a line starts there. In
        // "ab\ncd\nef\n" with from 0 and candidate 4, the newline at 2 gives lineStart 3, the one
        // at 5 gives lineEnd 5, and "cd" is tested.
        const void* before = candidate > from ? memrchr(text + from, '\n', candidate - from) : nullptr;
        const std::size_t lineStart = before ? static_cast<std::size_t>(static_cast<const char*>(before) - text) + 1 : from;
        const void* after = std::memchr(text + candidate, '\n', length - candidate);
        const std::size_t lineEnd = after ? static_cast<std::size_t>(static_cast<const char*>(after) - text) : length;
        // A candidate only says where to look; the line counts once the full match confirms it.
        matches += REMatchLineWide(re, text + lineStart, lineEnd - lineStart) == 1;
        // Going on after the whole line keeps a line with several candidates from being counted
        // twice, and moves the scan forward even when the line did not match.
        from = lineEnd + 1;
    }
    return matches;
}

// Compiles the pattern once and times `drive`, which is matchLines or matchBlock, over the corpus.
// Compiling stays outside the timing, while grep's figure includes its start and its own
// compiling. A pattern that does not parse is reported on stderr and yields the default Figure.
Figure searchWithLibrary(const Corpus& corpus, const char* pattern, int regularExpression, bool ignoreCase,
                         long (*drive)(znl::REGULAR_EXPRESSION*, const Corpus&)) {
    Figure best;
    znl::REGULAR_EXPRESSION* re = RECreate(pattern, regularExpression);
    if (!REParsed(re)) {
        std::fprintf(stderr, "%s: %s\n", pattern, REGetErrorMessage(re));
        REDelete(re);
        return best;
    }
    RESetCaseSensitive(re, ignoreCase ? 0 : 1);
    for (int round = 0; round < kRounds; ++round) {
        const auto begin = Clock::now();
        const long matches = drive(re, corpus);
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        best.seconds = std::min(best.seconds, seconds);
        best.matches = matches;
    }
    REDelete(re);
    return best;
}

// Grep gets its basic syntax by default, the one the patterns' \{ and \| are written in. -a makes
// it treat odd bytes as text, and -e keeps a pattern from being taken for an option.
Figure searchWithGrep(const std::string& path, const char* pattern, bool fixed, bool ignoreCase) {
    std::vector<std::string> arguments{"-a", "-c"};
    if (fixed)
        arguments.emplace_back("-F");
    if (ignoreCase)
        arguments.emplace_back("-i");
    arguments.insert(arguments.end(), {"-e", pattern, path});
    Figure best;
    for (int round = 0; round < kRounds; ++round) {
        const znl::bench::GrepRun run = znl::bench::runGnuGrep(arguments);
        // Finding nothing is not a failure: grep then exits with 1 but still prints 0, and run.ok
        // accepts that.
        if (!run.ok || run.output.empty())
            return best;
        best.seconds = std::min(best.seconds, run.seconds);
        best.matches = std::atol(run.output.c_str());
    }
    return best;
}

// A regularExpression of 0 means literal text: it goes to RECreate as it is, and main turns it
// into -F for grep.
struct Case {
    const char* name;
    const char* pattern;
    int regularExpression;
    bool ignoreCase;
};

void pathologicalLine() {
    // A plain backtracking matcher needs about 255^7 steps per start position on this line: every
    // split of the run between the eight repetitions reaches the b, which is not at the end.
    const std::string line = std::string(500, 'a') + "bx";
    znl::REGULAR_EXPRESSION* re = RECreate("a*a*a*a*a*a*a*a*b$", 1);
    // The time printed is the average over these searches, not the best round as elsewhere.
    const int searches = 200;
    const auto begin = Clock::now();
    long matches = 0;
    for (int i = 0; i < searches; ++i)
        matches += REMatchLine(re, line.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf("\n\"a*a*a*a*a*a*a*a*b$\" against 500 a's and \"bx\": %.3f ms per search (%ld matches)\n",
                seconds * 1e3 / searches, matches);
    REDelete(re);
}

// Appends whole pieces until `length` is reached, so the result can be longer by less than one
// piece: 4 bytes repeated to 10 give 12. `piece` must not be empty, or the loop would not end.
std::string repeatedText(const std::string& piece, std::size_t length) {
    std::string out;
    out.reserve(length + piece.size());
    while (out.size() < length)
        out += piece;
    return out;
}

void longLines() {
    // Single lines of 10 MB, where repeats run the whole line and many starts run to its end.
    constexpr std::size_t kLength = 10000000;
    const struct {
        const char* pattern;
        std::string line;
    } cases[] = {
        {"^.*$", std::string(kLength, 'x')},
        // Every foo runs to the line's end and backs off over every b.
        {"foo.*bar", repeatedText("foo rab ", kLength)},
        // One back-off over the whole line.
        {"x.*y[0-9]", "xy1" + std::string(kLength, '-') + "y-"},
        {"[a-z]*;", repeatedText("abc ", kLength) + ";"},
        {"a*b", std::string(kLength, 'a') + "b"},
        {"a*a*a*a*a*a*a*a*b$", std::string(kLength, 'a') + "bx"},
    };
    std::printf("\nOne line of %zu MB: MB/s of the library (wide search) and of grep -c\n\n", kLength / 1000000);
    std::printf("%-24s %9s %9s %6s %6s\n", "pattern", "library", "grep", "found", "grep");
    // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/bench_regex_line_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return;
    close(fd);
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the line is on file before
        // grep runs. Opening it truncates what the previous case left.
        std::ofstream(path, std::ios::binary) << c.line << '\n';
        znl::REGULAR_EXPRESSION* re = RECreate(c.pattern, 1);
        double best = 1e30;
        int found = 0;
        for (int round = 0; round < kRounds; ++round) {
            const auto begin = Clock::now();
            found = REMatchLineWide(re, c.line.data(), c.line.size());
            best = std::min(best, std::chrono::duration<double>(Clock::now() - begin).count());
        }
        REDelete(re);
        const Figure grep = searchWithGrep(path, c.pattern, false, false);
        const double megabytes = static_cast<double>(c.line.size()) / 1e6;
        std::printf("%-24s %9.0f %9.0f %6d %6ld\n", c.pattern, megabytes / best, megabytes / grep.seconds, found,
                    grep.matches);
    }
    std::remove(path);
}

} // namespace

int main() {
    char copyPath[] = "/tmp/bench_regex_XXXXXX";
    const int fd = mkstemp(copyPath);
    if (fd < 0) {
        std::perror("mkstemp");
        return 1;
    }
    close(fd);
    const Corpus corpus = loadHeaders("/usr/include", copyPath);
    const double megabytes = static_cast<double>(corpus.bytes) / 1e6;
    std::printf("corpus: every header under /usr/include, %.1f MB in %zu lines; best of %d rounds\n\n", megabytes,
                corpus.lines.size(), kRounds);

    // The same pattern string goes to the library and to grep, so it must mean the same to both.
    // The first two cases search the same words, once literally and once as an expression.
    const Case cases[] = {
        {"literal text (literal mode)", "unsigned long", 0, false},
        {"literal as a pattern", "unsigned long", 1, false},
        {"word", "\\<int\\>", 1, false},
        {"ignoring case", "define", 1, true},
        {"class with a repeat", "[0-9]\\{4,\\}", 1, false},
        {"class first", "[A-Z][a-z]*_t\\>", 1, false},
        {"x.*y", "x.*y", 1, false},
        {"alternation", "uint32_t\\|int64_t", 1, false},
        {"alternation of words", "\\<\\(while\\|for\\|do\\)\\>", 1, false},
        {"^-anchored", "^#include", 1, false},
        {"^-anchored repeat", "^ *return", 1, false},
        {"no match (literal)", "zanola_needle", 1, false},
        {"no match (class)", "[xq]zz[0-9]", 1, false},
        {"pathological", "a*a*a*a*a*a*a*a*b", 1, false},
    };
    std::printf("MB/s of the library line by line, over the block through its candidates, and of grep -c; the\n"
                "ratio is the block's speed over grep's\n\n");
    std::printf("%-28s %-24s %9s %9s %9s %6s %9s %9s\n", "search", "pattern", "lines", "block", "grep", "ratio",
                "hits", "grep hits");
    for (const Case& c : cases) {
        const Figure lines = searchWithLibrary(corpus, c.pattern, c.regularExpression, c.ignoreCase, matchLines);
        const Figure block = searchWithLibrary(corpus, c.pattern, c.regularExpression, c.ignoreCase, matchBlock);
        const Figure grep = searchWithGrep(copyPath, c.pattern, c.regularExpression == 0, c.ignoreCase);
        // The ratio divides times, so above 1 the block search is faster: 0.2 s for grep against
        // 0.1 s for the block prints 2.00. The hits column shows the block's count, and a
        // differing count from the line by line run is flagged at the end of the row.
        std::printf("%-28s %-24s %9.0f %9.0f %9.0f %6.2f %9ld %9ld%s\n", c.name, c.pattern, megabytes / lines.seconds,
                    megabytes / block.seconds, megabytes / grep.seconds, grep.seconds / block.seconds, block.matches,
                    grep.matches, lines.matches == block.matches ? "" : "  (line by line differs!)");
    }
    pathologicalLine();
    longLines();
    // The copy has to stay until here, because each case above runs grep on it.
    std::remove(copyPath);
    return 0;
}
