// Entries of a define string, each added whole or not at all.
#include "predefines/define_string.h"

namespace znl::predefines {

void DefineString::add(std::string_view entry) {
    const std::size_t separator = text_.empty() ? 0 : 1;
    if (text_.size() + separator + entry.size() > kMaxDefineString)
        return;
    if (separator)
        text_.push_back(';');
    text_.append(entry);
}

} // namespace znl::predefines
