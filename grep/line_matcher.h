// One compiled pattern that tests lines for a search, with the literal its matches must hold.
#pragma once

#include "grep/block_scan.h"
#include "grep/regex_functions.h"

#include <cstddef>
#include <string>
#include <vector>

namespace znl::grep {

/// What a search looks for, as its start took it from the session.
struct Pattern {
    std::string text;
    bool regularExpression = false;
    bool caseSensitive = false;
};

/// Owns its compiled expression, which only one thread at a time may use: each thread of a
/// search has a matcher of its own.
class LineMatcher {
public:
    LineMatcher(const RegexFunctions& regex, const Pattern& pattern);
    ~LineMatcher();
    LineMatcher(const LineMatcher&) = delete;
    LineMatcher& operator=(const LineMatcher&) = delete;

    /// Null when the pattern compiled, else the regular expression library's message (or the
    /// one for no memory).
    const char* error() const { return error_; }

    /// Whether the line [line, line + length) holds a match: 1, 0, or -1 when the matcher could
    /// not tell (`problem()` says why: the pattern is too complex for this line).
    int matches(const char* line, std::size_t length);
    /// For a pattern without required literals: the first line of `text[0, length)` from `start`
    /// on (lines ending in LF or CRLF, a CR elsewhere being part of its line) that holds a match,
    /// with its bounds without the line end, answered as `matches` answers, 0 when no line does. The
    /// regular expression library scans the block for the pattern's first bytes, so most lines are
    /// never split off.
    int findLine(const char* text, std::size_t length, std::size_t start, std::size_t& lineStart, std::size_t& lineEnd);
    const char* problem() const;

    /// The literals of which every matching line holds one; none when the pattern promises nothing.
    const std::vector<LiteralFinder>& required() const { return required_; }

private:
    const RegexFunctions& regex_;
    REGULAR_EXPRESSION* expression_ = nullptr;
    const char* error_ = nullptr;
    std::vector<LiteralFinder> required_;
};

} // namespace znl::grep
