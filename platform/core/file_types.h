// The file-type lists of the Open and Save dialogs.
#pragma once

#include "platform/core/export.h"

#include <string>
#include <utility>
#include <vector>

namespace znl {

/// A list is description/pattern pairs, each text NUL-terminated and the list ending in an empty
/// text. The lists are built into one shared buffer, valid until the next list is built.
ZNL_PLATFORM_API const char* sourceFilterList(const char* rememberedPattern);
ZNL_PLATFORM_API const char* headerFilterList();
ZNL_PLATFORM_API const char* profileFilterList();

/// The (description, pattern) pairs of a list, in order.
ZNL_PLATFORM_API std::vector<std::pair<std::string, std::string>> filterPairs(const char* list);

} // namespace znl
