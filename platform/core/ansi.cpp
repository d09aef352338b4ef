// Windows-1252 case tables, built at compile time.
#include "platform/core/ansi.h"

#include <array>
#include <cstring>

namespace znl {

namespace {
// Upper/lower pairs of Windows-1252 outside ASCII: Š/š, Œ/œ, Ž/ž, Ÿ/ÿ and the Latin-1 letters
// À..Þ / à..þ without the multiplication and division signs (0xD7, 0xF7).
constexpr bool isLatinPair(unsigned upper) { return upper >= 0xC0 && upper <= 0xDE && upper != 0xD7; }

// Starts from the identity, so a byte without an upper-case partner, such as a digit or 0xDF (ß),
// maps to itself. The later steps overwrite just the lower-case entries.
constexpr std::array<unsigned char, 256> makeUpper() {
    std::array<unsigned char, 256> t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (unsigned c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 32);
    // Latin-1 pairs lie 32 apart, as in ASCII: u = 0xC9 (É) sets t[0xE9] (é) to 0xC9. Skipping
    // 0xD7 keeps 0xF7, the division sign, from turning into a multiplication sign.
    for (unsigned u = 0xC0; u <= 0xDE; ++u)
        if (isLatinPair(u))
            t[u + 32] = static_cast<unsigned char>(u);
    // These four pairs do not follow the distance of 32, so they are set one by one.
    t[0x9A] = 0x8A;
    t[0x9C] = 0x8C;
    t[0x9E] = 0x8E;
    t[0xFF] = 0x9F;
    return t;
}

// The inverse of `makeUpper`; a pair added to one table must be added to the other, or case
// mapping no longer goes both ways.
constexpr std::array<unsigned char, 256> makeLower() {
    std::array<unsigned char, 256> t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        t[c] = static_cast<unsigned char>(c + 32);
    for (unsigned u = 0xC0; u <= 0xDE; ++u)
        if (isLatinPair(u))
            t[u] = static_cast<unsigned char>(u + 32);
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x8E] = 0x9E;
    t[0x9F] = 0xFF;
    return t;
}

constexpr auto upperTable = makeUpper();
constexpr auto lowerTable = makeLower();

// The index goes through `unsigned char` because plain `char` may be signed: byte 0xE9 would
// otherwise become -23 and index outside the table.
std::size_t mapBuffer(char* text, std::size_t length, const std::array<unsigned char, 256>& table) {
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
    return length;
}
} // namespace

unsigned char ansiUpperChar(unsigned char c) { return upperTable[c]; }
unsigned char ansiLowerChar(unsigned char c) { return lowerTable[c]; }

// The length is measured before mapping; no nonzero byte maps to zero, so the text keeps its
// length.
char* AnsiUpper(char* text) {
    mapBuffer(text, std::strlen(text), upperTable);
    return text;
}

char* AnsiLower(char* text) {
    mapBuffer(text, std::strlen(text), lowerTable);
    return text;
}

std::size_t AnsiUpperBuff(char* text, std::size_t length) { return mapBuffer(text, length, upperTable); }
std::size_t AnsiLowerBuff(char* text, std::size_t length) { return mapBuffer(text, length, lowerTable); }

// Copies the terminating NUL as well, so `to` needs room for strlen + 1 bytes. `memmove` also
// allows the two buffers to overlap.
void AnsiToOem(const char* from, char* to) {
    if (from != to)
        std::memmove(to, from, std::strlen(from) + 1);
}

void OemToAnsi(const char* from, char* to) { AnsiToOem(from, to); }

// Does not use the Windows-1252 tables: "Path" equals "PATH", but É and é differ. Sizes are
// compared first, so one index serves both texts.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace znl
