// Building replacement texts from a template and the spans of the last successful search.
#pragma once

#include "regex/program.h"

namespace znl::regex {

/// The text for `replaceTemplate` (not null) with `&` as `spans[0]` and `\1`..`\9` as the
/// subexpressions up to `subexprCount`; null when nothing was inserted or memory ran out.
char* buildReplacement(const char* replaceTemplate, const WideSpan (&spans)[10], std::uint16_t subexprCount);

} // namespace znl::regex
