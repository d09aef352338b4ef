// Throughput of the regex library line by line over every header under /usr/include, compared in
// the same run with `grep -c` on the same text (the time of the whole grep process). The library is
// driven through its wide face, as the grep engine and the viewer drive it.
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
constexpr int kRounds = 3;

struct Corpus {
    std::vector<char> text;          ///< every line NUL-terminated in place of its '\n'
    std::vector<std::size_t> lines;  ///< offsets of the line starts, then the end of the text
    std::size_t bytes = 0;
};

Corpus loadHeaders(const char* root, const std::string& copyPath) {
    Corpus corpus;
    std::ofstream copy(copyPath, std::ios::binary);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error || !it->is_regular_file(error) || it->is_symlink(error))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::vector<char> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!content.empty() && content.back() != '\n')
            content.push_back('\n');
        copy.write(content.data(), static_cast<std::streamsize>(content.size()));
        corpus.text.insert(corpus.text.end(), content.begin(), content.end());
    }
    corpus.bytes = corpus.text.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < corpus.text.size(); ++i)
        if (corpus.text[i] == '\n') {
            corpus.text[i] = '\0';
            corpus.lines.push_back(start);
            start = i + 1;
        }
    corpus.lines.push_back(start); // the end of the last line, so that line i ends before lines[i + 1]
    return corpus;
}

struct Figure {
    double seconds = 1e30;
    long matches = -1;
};

Figure searchWithLibrary(const Corpus& corpus, const char* pattern, int regularExpression, bool ignoreCase) {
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
        long matches = 0;
        for (std::size_t i = 0; i + 1 < corpus.lines.size(); ++i) {
            const char* line = corpus.text.data() + corpus.lines[i];
            const std::size_t length = corpus.lines[i + 1] - corpus.lines[i] - 1;
            matches += REMatchLineWide(re, line, length) == 1;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        best.seconds = std::min(best.seconds, seconds);
        best.matches = matches;
    }
    REDelete(re);
    return best;
}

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
        if (!run.ok || run.output.empty())
            return best;
        best.seconds = std::min(best.seconds, run.seconds);
        best.matches = std::atol(run.output.c_str());
    }
    return best;
}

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
    std::printf("%-28s %-20s %10s %10s %7s %10s %10s\n", "search", "pattern", "ZNLRE MB/s", "grep MB/s", "ratio",
                "ZNLRE hits", "grep hits");
    for (const Case& c : cases) {
        const Figure ours = searchWithLibrary(corpus, c.pattern, c.regularExpression, c.ignoreCase);
        const Figure grep = searchWithGrep(copyPath, c.pattern, c.regularExpression == 0, c.ignoreCase);
        std::printf("%-28s %-20s %10.0f %10.0f %7.2f %10ld %10ld\n", c.name, c.pattern, megabytes / ours.seconds,
                    megabytes / grep.seconds, grep.seconds / ours.seconds, ours.matches, grep.matches);
    }
    pathologicalLine();
    std::remove(copyPath);
    return 0;
}
