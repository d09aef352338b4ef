// NUL-terminated copies of texts in the project's allocator, so that running out of memory is a result.
#pragma once

#include "platform/core/memory.h"

#include <cstddef>

namespace znl {

/// A text of its own, freed with its owner.
using OwnedText = Owned<char>;

/// A NUL-terminated copy of the `length` bytes at `text`; null when memory is exhausted.
OwnedText copyText(const char* text, std::size_t length);
/// A copy of the NUL-terminated `text`; null when memory is exhausted.
OwnedText copyText(const char* text);
/// Frees a copy of `copyText` that a record keeps as a plain pointer; null is fine.
void releaseText(char* text);

} // namespace znl
