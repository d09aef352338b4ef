// Opening and closing the operation bracket that every operation of the library runs inside.
#include "regex/bracket.h"

namespace znl::regex {

constinit Bracket theBracket;

void report(const char* message, const char* position) {
    if (REGULAR_EXPRESSION* target = bracket().current) {
        target->errorMessage = message;
        target->errorPosition = position;
    }
}

} // namespace znl::regex

namespace znl {

int REGULAR_EXPRESSION::setup(SETUP_KIND kind) {
    if (kind != SETUP_DONE)
        return regex::openOperation(*this, kind);
    regex::closeOperation(*this);
    return 1;
}

} // namespace znl
