// The shared parse error state and its one rule of precedence.
#include "preprocess/parse_error.h"

namespace znl {

namespace {
ParseError state;
}

const ParseError& parseError() { return state; }

void clearParseError() { state = ParseError{}; }

void reportParseError(const char* message, const char* position) {
    const bool onlyIntoEmpty = message == kExpectingSymbol || message == kExpectingExpression;
    if (onlyIntoEmpty && state.message)
        return;
    state.message = message;
    state.position = position;
}

} // namespace znl
