// Copies of texts made with the project's allocator.
#include "preprocess/heap_text.h"

#include <cstring>

namespace znl {

OwnedText copyText(const char* text, std::size_t length) {
    OwnedText copy(static_cast<char*>(allocate(length + 1)));
    if (copy) {
        std::memcpy(copy.get(), text, length);
        copy.get()[length] = '\0';
    }
    return copy;
}

OwnedText copyText(const char* text) { return copyText(text, std::strlen(text)); }

void releaseText(char* text) { release(text); }

} // namespace znl
