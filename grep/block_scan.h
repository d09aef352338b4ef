// Scanning a block of a file many bytes at a time: counting its line feeds, and finding a literal
// that every matching line must hold before any line of the block is split off.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace znl::grep {

/// The number of line feeds in [begin, end).
std::size_t countLineFeeds(const char* begin, const char* end);

/// Finds a literal in a block, comparing ASCII letters without regard to case when asked. An empty
/// finder has nothing to look for: every line is a candidate.
class LiteralFinder {
public:
    LiteralFinder() = default;
    LiteralFinder(std::string literal, bool ignoreAsciiCase);

    bool empty() const { return literal_.empty(); }
    const std::string& literal() const { return literal_; }

    /// Where the literal first starts in [begin, end), or `end` when it does not occur whole.
    const char* find(const char* begin, const char* end) const;

private:
    bool matchesAt(const char* at) const;

    std::string literal_;
    std::string folds_; ///< per byte of the literal: 0x20 for a letter compared without case, else 0
    /// Two bytes of the literal, chosen as the rarest in source text, compared 16 places at a time.
    std::size_t first_ = 0;
    std::size_t second_ = 0;
};

/// Where the first of several literals starts (an alternation promises one of its branches'). Over
/// one block searched from its start on, each literal is scanned for once: where it was found
/// last is kept until the search has passed it.
class FirstOfLiterals {
public:
    explicit FirstOfLiterals(const std::vector<LiteralFinder>& finders) : finders_(finders), next_(finders.size()) {}

    /// Forgets the places found, before the search of a block.
    void newBlock();
    /// Where the first of the literals starts in [begin, end), or `end`; `begin` never goes back
    /// within a block.
    const char* find(const char* begin, const char* end);

private:
    const std::vector<LiteralFinder>& finders_;
    std::vector<const char*> next_; ///< per literal: where it starts next, or null when not looked for
};

} // namespace znl::grep
