// Copies of texts made with the project's allocator.
#include "preprocess/heap_text.h"

#include "platform/core/memory.h"

#include <cstring>

namespace znl {

char* copyText(const char* text, std::size_t length) {
    auto* copy = static_cast<char*>(allocate(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

char* copyText(const char* text) { return copyText(text, std::strlen(text)); }

void releaseText(char* text) { release(text); }

} // namespace znl
