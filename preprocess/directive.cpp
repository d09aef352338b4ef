// Making a directive record with its text stored beside it.
#include "preprocess/directive.h"

#include <cstring>

namespace znl {

Owned<DIRECTIVE> createDirective(const char* text, std::size_t length) {
    // Right after the record, so that a logical line costs one allocation for both.
    Owned<DIRECTIVE> directive = makeOwnedWithRoom<DIRECTIVE>(text ? length + 1 : 0);
    if (directive && text) {
        directive->text = reinterpret_cast<char*>(directive.get() + 1);
        std::memcpy(directive->text, text, length);
        directive->text[length] = '\0';
    }
    return directive;
}

} // namespace znl
