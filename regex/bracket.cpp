// Opening and closing the operation bracket that every operation of the library runs inside.
#include "regex/bracket.h"

namespace znl::regex {

Bracket& bracket() {
    static Bracket instance;
    return instance;
}

void report(const char* message, const char* position) {
    if (REGULAR_EXPRESSION* target = bracket().current) {
        target->errorMessage = message;
        target->errorPosition = position;
    }
}

} // namespace znl::regex

namespace znl {

int REGULAR_EXPRESSION::setup(SETUP_KIND kind) {
    regex::Bracket& b = regex::bracket();
    if (kind == SETUP_DONE) {
        if (b.depth > 0 && b.current == this && --b.depth == 0)
            b.current = nullptr;
        return 1;
    }
    errorPosition = nullptr;
    errorMessage = nullptr;
    if (b.depth == 0) {
        if (kind == SETUP_SEARCH && !atoms) {
            errorMessage = regex::kNotInitialized;
            return 0;
        }
        b.caseSensitive = caseSensitive != 0;
        b.shortestMatch = shortestMatch != 0;
        b.current = this;
        b.depth = 1;
        return 1;
    }
    if (b.current != this) {
        errorMessage = regex::kBusy;
        return 0;
    }
    ++b.depth;
    return 1;
}

} // namespace znl
