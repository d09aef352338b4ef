// Loading a large C-like file into a text file, and converting its tabs: MB/s and peak memory.
#include "platform/core/ui.h"
#include "text/text_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

/// About 65,000 lines and 4 MB of C-like text with tabs, comments and blank lines.
std::string makeSource() {
    std::mt19937 random(7);
    const char* words[] = {"int", "static", "const", "return", "buffer", "length", "index", "struct",
                           "unsigned", "char", "if", "else", "while", "for", "value", "result"};
    std::string text;
    text.reserve(4300000);
    for (int line = 0; line < 65000; ++line) {
        const int depth = static_cast<int>(random() % 4);
        text.append(static_cast<std::size_t>(depth), '\t');
        if (line % 17 == 0) {
            text += "/* comment block about the next function, kept for the reader */";
        } else {
            const int count = 6 + static_cast<int>(random() % 8);
            for (int w = 0; w < count; ++w) {
                text += words[random() % 16];
                // A tab follows every third word (w = 2, 5, 8...), so tabs also stand inside the
                // lines, at columns that depend on the words before them.
                text += w % 3 == 2 ? "\t" : " ";
            }
            text += ";";
        }
        text += '\n';
    }
    return text;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main() {
    const std::string text = makeSource();
    char path[] = "/tmp/zanola-bench-XXXXXX";
    // mkstemp writes the name it chose into `path`, which open() and unlink() use below.
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return 1;
    close(fd);
    const double megabytes = static_cast<double>(text.size()) / 1e6;

    const int rounds = 20;
    double loadBest = 1e9, convertBest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        // Each round loads the file anew, so every conversion starts from freshly loaded text and
        // not from the result of an earlier one.
        znl::TEXT_FILE file(8);
        auto start = std::chrono::steady_clock::now();
        if (file.open(path) != 0)
            return 1;
        loadBest = std::min(loadBest, seconds(start));
        // Restarting the clock keeps the load out of the conversion time.
        start = std::chrono::steady_clock::now();
        if (file.convertTabs(4) != 0)
            return 1;
        convertBest = std::min(convertBest, seconds(start));
    }
    unlink(path);
    // The peak covers the whole process, including the generated string of about 4 MB, which is
    // still alive here.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("text file: %.1f MB, 65000 lines\n", megabytes);
    std::printf("  load            %8.1f MB/s\n", megabytes / loadBest);
    std::printf("  tab conversion  %8.1f MB/s\n", megabytes / convertBest);
    std::printf("  peak RSS        %8.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
