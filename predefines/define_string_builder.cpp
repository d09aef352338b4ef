// Entries of a define string, joined by ';'.
#include "predefines/define_string_builder.h"

namespace znl::predefines {

void DefineString::add(std::string_view entry) {
    if (!text_.empty())
        text_.push_back(';');
    text_.append(entry);
}

} // namespace znl::predefines
