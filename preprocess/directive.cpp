// Freeing a directive record with the operand that its kind owns.
#include "preprocess/directive.h"

#include "platform/core/memory.h"
#include "preprocess/expression.h"
#include "preprocess/heap_text.h"
#include "preprocess/symbol.h"

namespace znl {

void destroyDirective(DIRECTIVE* directive) {
    if (!directive)
        return;
    switch (directive->kind) {
    case DIR_IF:
    case DIR_ELIF:
        destroyExpression(directive->operand.expression);
        break;
    case DIR_IFDEF:
    case DIR_IFNDEF:
    case DIR_UNDEF:
        if (NAME_RECORD* name = directive->operand.name) {
            releaseText(name->name);
            destroyObject(name);
        }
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
    releaseText(directive->text);
    destroyObject(directive);
}

} // namespace znl
