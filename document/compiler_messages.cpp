// Trimming a compiler's lines with the blanks of C source.
#include "document/compiler_messages.h"

#include "text/comments_and_literals.h"

namespace znl {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace znl
