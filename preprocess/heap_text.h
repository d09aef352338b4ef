// NUL-terminated copies of texts in the project's allocator, so that running out of memory is a result.
#pragma once

#include <cstddef>

namespace znl {

/// A NUL-terminated copy of the `length` bytes at `text`; null when memory is exhausted.
char* copyText(const char* text, std::size_t length);
/// A copy of the NUL-terminated `text`; null when memory is exhausted.
char* copyText(const char* text);
/// Frees a copy of `copyText`; null is fine.
void releaseText(char* text);

} // namespace znl
