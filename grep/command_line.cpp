// The grep command line, read left to right; options only ever switch things on.
#include "grep/command_line.h"

#include "grep/session.h"

#include <cctype>
#include <optional>
#include <string>

namespace znl::grep {

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

const char* skipSpace(const char* p) {
    while (*p && isSpace(*p))
        ++p;
    return p;
}

const char* wordEnd(const char* p) {
    while (*p && !isSpace(*p))
        ++p;
    return p;
}

/// The word at `p` (the pattern, or a directory), and where it ends; a double-quoted word may hold
/// white space. None without a word or a closing quote.
std::optional<std::string> readWord(const char*& p) {
    if (!*p)
        return std::nullopt;
    if (*p != '"') {
        const char* end = wordEnd(p);
        std::string word(p, end);
        p = end;
        return word;
    }
    std::string word;
    for (const char* q = p + 1; *q; ++q) {
        if (*q == '"') {
            p = q + 1;
            return word;
        }
        if (*q == '\\' && q[1])
            ++q;
        word += *q;
    }
    return std::nullopt;
}

/// Applies the options at `p`; where the pattern word starts, or none when reading stops.
std::optional<const char*> readOptions(Session& session, const char* p) {
    for (p = skipSpace(p); *p == '-'; p = skipSpace(p)) {
        const char option = p[1];
        p += 2;
        switch (option) {
        case '0':
            session.searchType = kSearchNone;
            break;
        case '1':
            session.searchType = kSearchOnce;
            break;
        case 'c':
        case 'C':
            session.caseSensitive = true;
            break;
        case 'r':
        case 'R':
            session.regularExpression = true;
            break;
        case 's':
        case 'S':
            session.recurse = true;
            break;
        case 'd':
        case 'D': {
            p = skipSpace(p);
            if (!*p)
                break;
            const auto directory = readWord(p);
            if (!directory)
                return std::nullopt;
            if (!directory->empty())
                session.setDirectory(directory->c_str());
            break;
        }
        default: // also a lone '-'
            return std::nullopt;
        }
    }
    return p;
}

} // namespace

void readCommandLine(Session& session, const char* commandLine) {
    const char* p = commandLine ? commandLine : "";
    if (auto patternStart = readOptions(session, p)) {
        p = *patternStart;
        if (auto pattern = readWord(p)) {
            session.setPattern(pattern->c_str());
            // The masks start after the one character that ends the pattern word.
            if (*p && p[1])
                session.setFilters(p + 1);
        }
    }
    if (!session.directory)
        session.setDirectory(nullptr);
}

} // namespace znl::grep
