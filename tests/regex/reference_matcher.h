// A plain recursive backtracking matcher over the compiled atom list, kept only to check the
// library's matcher against: no filters, no memo, the skip hints exactly as the matcher's rules
// give them (with the two corrections that keep a hint from passing over a match).
#pragma once

#include "regex/regular_expression.h"

#include <cstddef>
#include <cstdint>

namespace znl::testing {

struct ReferenceResult {
    bool found = false;
    std::size_t start = 0; ///< offsets into the line
    std::size_t end = 0;
    std::uint16_t subexprCount = 0;
    std::size_t spanStart[10] = {};
    std::size_t spanLength[10] = {};
};

class ReferenceMatcher {
public:
    ReferenceMatcher(const RE_ATOM* atoms, bool caseSensitive, bool shortest)
        : atoms_(atoms), caseSensitive_(caseSensitive), shortest_(shortest) {}

    ReferenceResult searchForward(const char* line, std::uint16_t start, bool skip);
    ReferenceResult searchBackward(const char* line, std::uint16_t start);

private:
    static constexpr std::ptrdiff_t kNone = -1;

    bool matchList(const RE_ATOM* atom, std::ptrdiff_t position, std::ptrdiff_t& end, std::ptrdiff_t* hint);
    bool repeatOnce(const RE_ATOM& atom, std::ptrdiff_t position);
    bool sameCharacter(unsigned char lineCharacter, char atomCharacter) const;
    unsigned char at(std::ptrdiff_t position) const;
    ReferenceResult resultAt(std::ptrdiff_t start, std::ptrdiff_t end) const;

    const RE_ATOM* atoms_;
    bool caseSensitive_;
    bool shortest_;
    const char* line_ = nullptr;
    std::ptrdiff_t end_ = 0; ///< where the line counts as ending
    std::uint16_t subexprCount_ = 0;
    std::ptrdiff_t spanStart_[10] = {};
    std::ptrdiff_t spanLength_[10] = {};
};

} // namespace znl::testing
