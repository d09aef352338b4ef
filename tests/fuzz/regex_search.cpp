// Patterns, lines and replacement templates of any bytes: compiling never fails without a
// message, and every search, forward or backward, exact or ignoring case, longest or shortest,
// with or without skipping, finds a match inside its line and the same one with and without skip.
#include "regex/regular_expression.h"
#include "tests/fuzz/support/fuzz_input.h"

#include <cstring>
#include <string>

using namespace znl;
using znl::fuzz::require;

namespace {

/// The span lies within `line` of `length` characters.
bool inside(const char* line, std::size_t length, const char* start, std::size_t spanLength) {
    return start >= line && start <= line + length && spanLength <= length - static_cast<std::size_t>(start - line);
}

void requireMatchInside(const REGULAR_EXPRESSION& re, const char* line, std::size_t length, const char* start,
                        const char* end) {
    require(start && end && start <= end && inside(line, length, start, static_cast<std::size_t>(end - start)),
            "the match lies in the line");
    require(re.spans[0].start == start && re.spans[0].length == end - start, "span 0 is the match");
    require(re.subexprCount <= 9, "at most nine subexpressions");
    for (int k = 1; k <= re.subexprCount; ++k)
        require((!re.spans[k].start && re.spans[k].length == 0) || inside(line, length, re.spans[k].start, re.spans[k].length),
                "a subexpression lies in the line, or the match passed none of it");
}

/// A search tries each start position against the pattern's atoms, and remembers failed (atom,
/// position) pairs, so it costs at most about the atoms times the line's length: 20,000 atoms on a
/// 10,000-character line take a third of a second, forty times that under the sanitizers. Beyond
/// this product an input measures only the machine.
constexpr std::size_t kMaxSearchStates = std::size_t{1} << 22;

std::size_t atomCount(const RE_ATOM* atoms) {
    std::size_t count = 0;
    for (const RE_ATOM* atom = atoms; atom; atom = atom->next)
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    const std::uint16_t from = static_cast<std::uint16_t>(input.byte() | input.byte() << 8);
    const std::string pattern(input.part());
    const std::string line(input.part());
    const std::string replacement(input.rest());

    REGULAR_EXPRESSION re(pattern.c_str(), flags & 1);
    if (!re.atoms) {
        require(re.errorMessage != nullptr, "a pattern that does not compile says why");
        return 0;
    }
    if (atomCount(re.atoms) * (line.size() + 1) > kMaxSearchStates)
        return 0;
    re.caseSensitive = (flags & 2) ? 0 : 1;
    re.shortestMatch = (flags & 4) ? 1 : 0;
    const std::uint16_t start = static_cast<std::uint16_t>(from % (line.size() + 2));

    const char* matchStart = nullptr;
    const char* matchEnd = nullptr;
    const int found = re.searchLine(line.c_str(), start, matchStart, matchEnd, 1);
    if (found) {
        requireMatchInside(re, line.c_str(), line.size(), matchStart, matchEnd);
        require(matchStart >= line.c_str() + start, "a forward match starts at or after the start");
        char* text = re.createReplaceString(replacement.c_str());
        re.deleteReplaceString(text);
    }
    const char* plainStart = nullptr;
    const char* plainEnd = nullptr;
    const int plain = re.searchLine(line.c_str(), start, plainStart, plainEnd, 0);
    if (re.errorMessage) // a pattern too complex at a start that skipping passes over
        return 0;
    require(plain == found && (!found || (plainStart == matchStart && plainEnd == matchEnd)),
            "skipping never changes a forward result");

    if (re.searchLineBackward(line.c_str(), start, matchStart, matchEnd)) {
        requireMatchInside(re, line.c_str(), line.size(), matchStart, matchEnd);
        char* text = re.createReplaceString(replacement.c_str());
        re.deleteReplaceString(text);
    }
    return 0;
}
