// A plain recursive backtracking matcher over the compiled atom list, kept only to check the
// library's matcher against: no filters, no memo. A list of plain atoms runs as the matcher's rules
// give it, with the skip hints (and the two corrections that keep a hint from passing over a match);
// alternatives, subexpression repeats and back-references run on a tree of the list, with
// continuations, and without hints.
#pragma once

#include "regex/regular_expression.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace znl::testing {

struct ReferenceResult {
    static constexpr std::size_t kUnset = ~std::size_t{0};
    bool found = false;
    std::size_t start = 0; ///< offsets into the line
    std::size_t end = 0;
    std::uint16_t subexprCount = 0;
    std::size_t spanStart[10] = {}; ///< kUnset for a subexpression the matching path did not pass
    std::size_t spanLength[10] = {};
};

class ReferenceMatcher {
public:
    ReferenceMatcher(const RE_ATOM* atoms, bool caseSensitive, bool shortest);

    ReferenceResult searchForward(const char* line, std::uint16_t start, bool skip);
    ReferenceResult searchBackward(const char* line, std::uint16_t start);
    /// The forward search on the tree also for a list of plain atoms, to check the two ways agree.
    ReferenceResult searchForwardOnTree(const char* line, std::uint16_t start);
    /// The last search gave up: it ran longer than a test can wait.
    bool gaveUp() const { return gaveUp_; }

private:
    static constexpr std::ptrdiff_t kNone = -1;
    static constexpr long kPatience = 2000000;

    struct Node;
    using Sequence = std::vector<Node>;
    struct Node {
        const RE_ATOM* atom;        ///< a plain atom, the `\(` of a subexpression, or a back-reference
        std::vector<Sequence> alternatives; ///< a subexpression's
        int min = 1;
        int max = 1;
    };
    using Continuation = std::function<bool(std::ptrdiff_t)>;

    static std::vector<Sequence> treeOf(const RE_ATOM*& atom);
    bool matchSequence(const Sequence& sequence, std::size_t i, std::ptrdiff_t position, const Continuation& next);
    bool matchAlternatives(const std::vector<Sequence>& alternatives, std::ptrdiff_t position, const Continuation& next);
    bool matchRepeat(const Node& node, int count, std::ptrdiff_t position, const Continuation& next);
    bool matchOnce(const Node& node, int count, std::ptrdiff_t position, const Continuation& next);
    bool matchTree(std::ptrdiff_t start, std::ptrdiff_t& end);
    bool matchAt(std::ptrdiff_t start, std::ptrdiff_t& end, std::ptrdiff_t* hint);
    ReferenceResult forward(const char* line, std::uint16_t start, bool skip, bool onTree);

    bool matchList(const RE_ATOM* atom, std::ptrdiff_t position, std::ptrdiff_t& end, std::ptrdiff_t* hint);
    bool repeatOnce(const RE_ATOM& atom, std::ptrdiff_t position);
    bool sameCharacter(unsigned char lineCharacter, char atomCharacter) const;
    unsigned char at(std::ptrdiff_t position) const;
    ReferenceResult resultAt(std::ptrdiff_t start, std::ptrdiff_t end) const;

    const RE_ATOM* atoms_;
    bool plain_; ///< no alternatives, subexpression repeats or back-references
    std::vector<Sequence> tree_;
    bool onTree_ = false;
    long patience_ = 0;
    bool gaveUp_ = false;
    bool caseSensitive_;
    bool shortest_;
    const char* line_ = nullptr;
    std::ptrdiff_t end_ = 0; ///< where the line counts as ending
    std::uint16_t subexprCount_ = 0;
    std::ptrdiff_t spanStart_[10] = {};
    std::ptrdiff_t spanLength_[10] = {};
};

} // namespace znl::testing
