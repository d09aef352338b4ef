// One search of the search bar: the compiled pattern and the walk over a document's lines that
// wraps at the ends of the searched range.
#pragma once

#include "platform/core/ui.h"
#include "regex/regular_expression.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace znl {

class TEXT_FILE;

struct SearchPattern {
    std::string text;
    bool regularExpression = false;
    bool caseSensitive = true;
    bool shortestMatch = false;
};

/// Where a match lies: its line, the display columns of its first and last character (last is
/// start − 1 for an empty match) and its character indexes (end one past the last character).
struct SearchMatch {
    std::uint32_t line = 0;
    int startColumn = 0;
    int endColumn = 0;
    std::uint32_t startIndex = 0;
    std::uint32_t endIndex = 0;

    bool empty() const { return endIndex == startIndex; }
};

enum class SearchOutcome { Found, NotFound, Cancelled, SessionEnded };

/// What a "Code only" search leaves out.
class SearchFilter {
public:
    virtual bool skipsLine(std::uint32_t line) = 0;
    /// Whether the character at display column `column` of `line` is left out (inside a comment).
    virtual bool skipsColumn(std::uint32_t line, int column) = 0;

protected:
    ~SearchFilter() = default;
};

/// Where and how one walk runs. Columns are display columns from 1; for a backward walk 0 is the
/// end of the line.
struct SearchWalk {
    std::uint32_t line = 1;
    int column = 1;
    bool forward = true;
    std::uint32_t first = 1;
    std::uint32_t last = 1;
    /// Nonzero: the walk ends when it reaches this line at column 1 (a replace session's start).
    std::uint32_t sessionLine = 0;
    SearchFilter* filter = nullptr; ///< null: every line and column
};

class TextSearch {
public:
    /// Null after the error box "%s\n[%s]" (the library's message and the pattern up to the error).
    static std::unique_ptr<TextSearch> compile(const SearchPattern& pattern, WindowHandle owner);

    /// Walks `file` from `walk`'s start; `wrapped` tells whether it passed an end of the range.
    /// Tests for Escape at the first line it walks for its command and then every `kEscapeInterval`.
    /// A line the matcher cannot decide (the pattern is too complex for it) is passed over and said
    /// so in an error box, once for the search.
    SearchOutcome find(TEXT_FILE& file, const SearchWalk& walk, SearchMatch& match, bool& wrapped);
    /// The replacement that `replaceTemplate` builds from the last match (empty for none).
    std::string replacement(const std::string& replaceTemplate);

    /// Looking for Escape handles the input that arrived meanwhile, some microseconds each time:
    /// at every line it was most of a search through 65,000 lines. A key pressed in between is
    /// recorded and found at the next look.
    static constexpr std::chrono::milliseconds kEscapeInterval{20};

private:
    TextSearch(std::unique_ptr<REGULAR_EXPRESSION> expression, WindowHandle owner)
        : expression_(std::move(expression)), owner_(owner) {}
    bool escapePressed();
    SearchOutcome walkLines(TEXT_FILE& file, const SearchWalk& walk, SearchMatch& match, bool& wrapped);
    /// Searches line `line` (whose text is `text_`) from character `start`; `end` for backward.
    bool searchLine(std::uint32_t line, std::uint32_t start, bool forward, const char*& from, const char*& to);
    /// The first match on line `line` from character `start` that the filter keeps.
    bool searchKept(TEXT_FILE& file, std::uint32_t line, std::uint32_t start, bool forward, SearchFilter* filter,
                    const char*& from, const char*& to);

    std::unique_ptr<REGULAR_EXPRESSION> expression_;
    WindowHandle owner_;
    /// The first line the matcher could not decide, until it was reported; 0 for none.
    std::uint32_t undecidedLine_ = 0;
    std::string undecidedReason_;
    bool undecidedReported_ = false;
    /// The text of the line searched last: the match and the replacement point into it.
    std::string text_;
    /// When Escape was looked for last; none before the first look.
    std::optional<std::chrono::steady_clock::time_point> escapeLooked_;
    unsigned linesSinceClock_ = 0;
};

} // namespace znl
