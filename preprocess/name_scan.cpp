// Blanks, identifiers, keywords and parenthesised groups.
#include "preprocess/name_scan.h"

namespace znl {

const char* skipBlanks(const char* text) {
    while (isBlank(*text))
        ++text;
    return text;
}

const char* identifierEnd(const char* text) {
    if (!isIdentifierStart(*text))
        return nullptr;
    while (isIdentifierChar(*text))
        ++text;
    return text;
}

const char* matchKeyword(const char* text, const char* keyword) {
    // The terminating NUL of `text` differs from any keyword character still to be matched, so a
    // text shorter than the keyword returns null here before anything past its end is read.
    while (*keyword)
        if (*text++ != *keyword++)
            return nullptr;
    return isIdentifierChar(*text) ? nullptr : text;
}

const char* skipParenthesisGroup(const char* text) {
    // For `(a(b))+1` the count runs 1, 2, 1, 0 and the result points at `+`.
    unsigned open = 0;
    for (; *text; ++text) {
        if (*text == '(')
            ++open;
        else if (*text == ')' && --open == 0)
            return text + 1;
    }
    return nullptr;
}

} // namespace znl
