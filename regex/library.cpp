// The flat face of libZNLRE: expression handles, the version check and the about box.
#include "regex/library.h"

#include "platform/core/memory.h"
#include "regex/about_box.h"
#include "regex/matcher.h"

using znl::REGULAR_EXPRESSION;

namespace {
// Offers the expression class as plain C functions on a handle. A caller checks compatibility,
// creates an expression, asks REParsed whether it compiled, searches with it and finally deletes
// it. The narrow calls go to the expression's own methods and give pointers into the line; the
// wide ones go to the matcher with an explicit length and give offsets. Searches collect positions
// in locals and copy them out only where the caller passed a pointer. This helper does so for the
// wide line searches on the answer 1 alone, so any other answer leaves the caller's variables
// untouched.
int handOver(int found, std::size_t start, std::size_t end, std::size_t* matchStart, std::size_t* matchEnd) {
    if (found == 1 && matchStart)
        *matchStart = start;
    if (found == 1 && matchEnd)
        *matchEnd = end;
    return found;
}
} // namespace

extern "C" {

std::uint32_t REGetVersion() { return znl::regex::kLibraryVersion; }

// Null means compatible. The record size is compared only when the versions are equal, and a size
// of 0 skips that comparison.
const char* RECheckCompatibility(std::uint32_t version, std::uint16_t recordSize) {
    if (version > znl::regex::kLibraryVersion)
        return znl::regex::kLibraryOlder;
    if (version < znl::regex::kLibraryVersion)
        return znl::regex::kLibraryNewer;
    if (recordSize != 0 && recordSize != sizeof(REGULAR_EXPRESSION))
        return znl::regex::kRecordSizeDiffers;
    return nullptr;
}

int REAbout(void* parent, int startExpanded) { return znl::regex::showAboutBox(parent, startExpanded != 0); }

// The caller owns the result and gives it back through REDelete. A pattern that fails to compile
// still yields an object, which carries the error, so a non-null handle does not mean a usable
// expression.
REGULAR_EXPRESSION* RECreate(const char* pattern, int regularExpression) {
    return znl::makeOwned<REGULAR_EXPRESSION>(pattern, regularExpression).release();
}

// The constructor sets `atoms` only after both the atom list and the program were built, so this
// one pointer covers both steps.
int REParsed(REGULAR_EXPRESSION* expression) { return expression && expression->atoms ? 1 : 0; }

void REDelete(REGULAR_EXPRESSION* expression) { znl::ReleaseOwned()(expression); }

// Gives the position, not the text. It can be null although an error occurred, as for unpaired
// subexpressions, so test the message instead. A parse error points into the pattern passed to
// RECreate and is valid only as long as that text.
const char* REGetError(REGULAR_EXPRESSION* expression) { return expression ? expression->errorPosition : nullptr; }

const char* REGetErrorMessage(REGULAR_EXPRESSION* expression) {
    return expression ? expression->errorMessage : nullptr;
}

void RESetCaseSensitive(REGULAR_EXPRESSION* expression, int caseSensitive) {
    // Comparing before narrowing keeps a value such as 65536 true; cut to 16 bits it would become
    // 0.
    if (expression)
        expression->caseSensitive = static_cast<std::int16_t>(caseSensitive != 0);
}

// The same search as RESearchLine from offset 0, with the positions dropped.
int REMatchLine(REGULAR_EXPRESSION* expression, const char* line) {
    const char* start = nullptr;
    const char* end = nullptr;
    return expression ? expression->searchLine(line, 0, start, end, 1) : 0;
}

// `start` has 16 bits, so a search cannot begin beyond offset 65535; RESearchLineWide takes a
// full-size offset.
int RESearchLine(REGULAR_EXPRESSION* expression, const char* line, std::uint16_t start, const char** matchStart,
                 const char** matchEnd) {
    if (!expression)
        return 0;
    const char* foundStart = nullptr;
    const char* foundEnd = nullptr;
    const int found = expression->searchLine(line, start, foundStart, foundEnd, 1);
    if (found && matchStart)
        *matchStart = foundStart;
    if (found && matchEnd)
        *matchEnd = foundEnd;
    return found;
}

int RESearchLineBackward(REGULAR_EXPRESSION* expression, const char* line, std::uint16_t start,
                         const char** matchStart, const char** matchEnd) {
    if (!expression)
        return 0;
    const char* foundStart = nullptr;
    const char* foundEnd = nullptr;
    const int found = expression->searchLineBackward(line, start, foundStart, foundEnd);
    if (found && matchStart)
        *matchStart = foundStart;
    if (found && matchEnd)
        *matchEnd = foundEnd;
    return found;
}

int REMatchLineWide(REGULAR_EXPRESSION* expression, const char* line, std::size_t length) {
    std::size_t start = 0;
    std::size_t end = 0;
    return expression ? znl::regex::searchForward(*expression, line, length, 0, true, start, end) : 0;
}


int RESearchLineWide(REGULAR_EXPRESSION* expression, const char* line, std::size_t length, std::size_t start,
                     std::size_t* matchStart, std::size_t* matchEnd) {
    if (!expression)
        return 0;
    std::size_t foundStart = 0;
    std::size_t foundEnd = 0;
    const int found = znl::regex::searchForward(*expression, line, length, start, true, foundStart, foundEnd);
    return handOver(found, foundStart, foundEnd, matchStart, matchEnd);
}

int RESearchLineBackwardWide(REGULAR_EXPRESSION* expression, const char* line, std::size_t length,
                             std::size_t start, std::size_t* matchStart, std::size_t* matchEnd) {
    if (!expression)
        return 0;
    std::size_t foundStart = 0;
    std::size_t foundEnd = 0;
    const int found = znl::regex::searchBackward(*expression, line, length, start, foundStart, foundEnd);
    return handOver(found, foundStart, foundEnd, matchStart, matchEnd);
}

std::size_t REFindCandidateWide(REGULAR_EXPRESSION* expression, const char* text, std::size_t length,
                                std::size_t start) {
    // Offset 0 could be a real candidate, so a null handle answers with the end of the text.
    if (!expression)
        return length;
    return znl::regex::findLine(*expression, text, length, start, znl::regex::LineEnds::Lf).candidate;
}

int REFindLineWide(REGULAR_EXPRESSION* expression, const char* text, std::size_t length, std::size_t start, int flags,
                   std::size_t* lineStart, std::size_t* lineEnd) {
    if (!expression)
        return 0;
    // Only this one bit of `flags` is looked at; without it lines end at LF.
    const auto ends = flags & znl::regex::kCrLfLines ? znl::regex::LineEnds::CrLf : znl::regex::LineEnds::Lf;
    const znl::regex::BlockLine found = znl::regex::findLine(*expression, text, length, start, ends);
    // Any nonzero answer hands out the line's bounds, unlike handOver, which insists on 1.
    if (found.answer != 0 && lineStart)
        *lineStart = found.lineStart;
    if (found.answer != 0 && lineEnd)
        *lineEnd = found.lineEnd;
    return found.answer;
}

char* RECreateReplaceString(REGULAR_EXPRESSION* expression, const char* replaceTemplate) {
    return expression ? expression->createReplaceString(replaceTemplate) : nullptr;
}

// Takes the string from RECreateReplaceString together with an expression; with a null expression
// nothing is released.
void REDeleteReplaceString(REGULAR_EXPRESSION* expression, char* replacement) {
    if (expression)
        expression->deleteReplaceString(replacement);
}

} // extern "C"
