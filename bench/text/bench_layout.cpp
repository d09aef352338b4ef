// Display rows per second for a 65,000-line C-like document with tabs and comments: building the
// comment spans, rows built on a cold cache, and rows served by a warm cache (repaints).
#include "text/comment_spans.h"
#include "text/layout.h"
#include "text/text_file.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kLines = 65000;
constexpr std::uint32_t kPageLines = 60; ///< lines of one screen

/// Indented statements with line comments, block comments on one line and over several lines,
/// and comment-like text in strings.
std::vector<std::string> generateLines() {
    std::mt19937 random(3);
    static const char* const kStatements[] = {
        "result = compute_value(buffer, length, flags & MASK_BITS);",
        "if (pointer == NULL || count > LIMIT)\treturn ERROR_INVALID_ARGUMENT; // checked",
        "for (index = 0; index < table_size; ++index) total += table[index];",
        "name = \"/* not a comment */\";\t/* but this is */",
        "state->position = advance(state->position, step, direction);",
        "/* keep the cursor inside the visible range of the window */",
        "x",
        "",
    };
    std::vector<std::string> lines;
    lines.reserve(kLines);
    while (lines.size() < kLines) {
        if (random() % 40 == 0) {
            lines.emplace_back("/* A comment over several lines:");
            for (unsigned k = 2 + random() % 6; k > 0 && lines.size() < kLines - 1u; --k)
                lines.emplace_back("\t * explains the function below\tin some detail.");
            lines.emplace_back("\t */");
            continue;
        }
        const std::string indent(random() % 4, '\t');
        lines.push_back(indent + kStatements[random() % (sizeof kStatements / sizeof *kStatements)]);
    }
    lines.resize(kLines);
    return lines;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// Best of `rounds` timings of `work`.
template <class Work> double best(int rounds, Work work) {
    double fastest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        work();
        fastest = std::min(fastest, secondsSince(start));
    }
    return fastest;
}

std::uintptr_t sink = 0; // keeps the rows' use from being optimised away

void use(const znl::LayoutRow* row) { sink += row ? row->width : 1; }

} // namespace

int main() {
    const std::vector<std::string> lines = generateLines();
    std::vector<const char*> texts;
    for (const auto& line : lines)
        texts.push_back(line.c_str());
    znl::TEXT_FILE file(8);
    if (file.loadFromList(texts.data(), kLines) != 0)
        return 1;
    znl::LINE_STORE& store = *file.lines();

    const double spans = best(5, [&] {
        store.commentSpans.reset();
        sink += znl::commentSpansOf(store) != nullptr;
    });
    const auto* list = static_cast<const znl::CommentSpans*>(store.commentSpans.get());

    // Every line once through a freshly emptied cache: each look-up builds its row.
    auto coldPass = [&](bool merge, bool comments) {
        return best(5, [&] {
            file.changed();
            for (std::uint32_t n = 1; n <= kLines; ++n)
                use(file.displayLayout(static_cast<std::uint32_t>(n), merge, comments));
        });
    };
    const double coldMarked = coldPass(true, true);
    const double coldPlain = coldPass(false, false);

    // Repaints of one screen: after the first, every row comes from the cache.
    const int repaints = 2000;
    const double warm = best(5, [&] {
        for (int r = 0; r < repaints; ++r)
            for (std::uint32_t n = 30000; n < 30000 + kPageLines; ++n)
                use(file.displayLayout(n, true, true));
    });

    // Scrolling one line at a time: each step builds one new row and serves the rest.
    const double scroll = best(5, [&] {
        file.changed();
        for (std::uint32_t top = 1; top + kPageLines <= 20001; ++top)
            for (std::uint32_t n = top; n < top + kPageLines; ++n)
                use(file.displayLayout(n, true, true));
    });
    const double scrollRows = 20000.0 * kPageLines;

    std::printf("layout: %u lines, %u multi-line comment spans, tab size 8\n", kLines, list ? list->spans.count() : 0);
    std::printf("  comment spans, whole document  %8.2f ms\n", spans * 1e3);
    std::printf("  cold rows, merged and marked   %8.2f M rows/s\n", kLines / coldMarked / 1e6);
    std::printf("  cold rows, plain               %8.2f M rows/s\n", kLines / coldPlain / 1e6);
    std::printf("  warm rows (repaint of %u lines) %7.2f M rows/s\n", kPageLines,
                repaints * double{kPageLines} / warm / 1e6);
    std::printf("  scrolling a line at a time     %8.2f M rows/s\n", scrollRows / scroll / 1e6);
    return sink == 42 ? 2 : 0;
}
