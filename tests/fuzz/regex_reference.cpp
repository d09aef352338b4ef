// The library's matcher against the plain reference matcher of the tests, on patterns and lines
// small enough for the reference (which backtracks without a memo) to answer at once.
#include "regex/regular_expression.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/regex/reference_matcher.h"

#include <string>

using namespace znl;
using znl::fuzz::require;
using znl::testing::ReferenceMatcher;
using znl::testing::ReferenceResult;

namespace {

/// The reference's time grows with the line length to the power of the atoms that may repeat.
constexpr std::size_t kMaxLine = 32;
constexpr int kMaxRepeatingAtoms = 3;
/// A stretched line begins with a run this long of its first character, so that repeats run past
/// 255 without a long input.
constexpr std::size_t kStretch = 300;

int repeatingAtoms(const RE_ATOM* atoms) {
    int count = 0;
    for (const RE_ATOM* atom = atoms; atom; atom = atom->next)
        count += atom->max > atom->min || atom->unbounded;
    return count;
}

bool sameResult(const ReferenceResult& expected, const REGULAR_EXPRESSION& re, int found, const char* line,
                const char* start, const char* end) {
    if (expected.found != (found != 0))
        return false;
    if (!found)
        return true;
    if (expected.start != static_cast<std::size_t>(start - line) || expected.end != static_cast<std::size_t>(end - line) ||
        expected.subexprCount != re.subexprCount)
        return false;
    for (int k = 1; k <= re.subexprCount; ++k) {
        // A subexpression the matching path did not pass has no span.
        const std::size_t start = re.spans[k].start ? static_cast<std::size_t>(re.spans[k].start - line)
                                                    : ReferenceResult::kUnset;
        if (expected.spanStart[k] != start || expected.spanLength[k] != re.spans[k].length)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    const std::uint8_t from = input.byte();
    const std::string pattern(input.part());
    std::string line(input.part());
    if (line.size() > kMaxLine)
        return 0;
    if ((flags & 16) && !line.empty())
        line.insert(0, kStretch, line[0]);
    REGULAR_EXPRESSION re(pattern.c_str(), flags & 1);
    if (!re.atoms || repeatingAtoms(re.atoms) > kMaxRepeatingAtoms)
        return 0;
    re.caseSensitive = (flags & 2) ? 0 : 1;
    re.shortestMatch = (flags & 4) ? 1 : 0;
    const auto start = static_cast<std::uint16_t>((flags & 16 ? from * 2 : from) % (line.size() + 2));
    ReferenceMatcher reference(re.atoms, re.caseSensitive != 0, re.shortestMatch != 0);

    const char* s = nullptr;
    const char* e = nullptr;
    // Either side may give up on a pattern that backtracks too long; only answers are compared.
    const int forward = re.searchLine(line.c_str(), start, s, e, flags & 8);
    const ReferenceResult expectedForward = reference.searchForward(line.c_str(), start, false);
    if (reference.gaveUp() || re.errorMessage)
        return 0;
    require(sameResult(expectedForward, re, forward, line.c_str(), s, e), "a forward search finds what the reference finds");
    const int backward = re.searchLineBackward(line.c_str(), start, s, e);
    const ReferenceResult expectedBackward = reference.searchBackward(line.c_str(), start);
    if (reference.gaveUp() || re.errorMessage)
        return 0;
    require(sameResult(expectedBackward, re, backward, line.c_str(), s, e),
            "a backward search finds what the reference finds");
    return 0;
}
