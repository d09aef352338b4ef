// Making a directive record with its text, and freeing it with the operand that its kind owns.
#include "preprocess/directive.h"

#include "platform/core/memory.h"
#include "preprocess/expression.h"
#include "preprocess/heap_text.h"
#include "preprocess/symbol.h"

#include <cstring>
#include <new>

namespace znl {

using enum DirectiveKind;

namespace {

/// Where `createDirective` stores the text: right after the record, so that a logical line costs
/// one allocation for both.
char* storedText(DIRECTIVE* directive) { return reinterpret_cast<char*>(directive + 1); }

} // namespace

DIRECTIVE* createDirective(const char* text, std::size_t length) {
    void* place = allocate(sizeof(DIRECTIVE) + (text ? length + 1 : 0));
    if (!place)
        return nullptr;
    auto* directive = new (place) DIRECTIVE();
    if (text) {
        directive->text = storedText(directive);
        std::memcpy(directive->text, text, length);
        directive->text[length] = '\0';
    }
    return directive;
}

void destroyDirective(DIRECTIVE* directive) {
    if (!directive)
        return;
    switch (directive->kind) {
    case DIR_IF:
    case DIR_ELIF:
        ExpressionTree{directive->operand.expression};
        break;
    case DIR_IFDEF:
    case DIR_IFNDEF:
    case DIR_UNDEF:
        ReleaseOwned()(directive->operand.name);
        break;
    case DIR_DEFINE:
        SYMBOL::release(directive->operand.macro);
        break;
    case DIR_INCLUDE_USER:
    case DIR_INCLUDE_SYSTEM:
        releaseText(directive->operand.fileName);
        break;
    default: // DIR_TEXT holds counts, DIR_OTHER nothing
        break;
    }
    if (directive->text != storedText(directive))
        releaseText(directive->text);
    ReleaseOwned()(directive);
}

} // namespace znl
