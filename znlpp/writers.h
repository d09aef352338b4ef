// The output forms of znlpp, each built from the results of one successful run.
#pragma once

#include "znlpp/options.h"

#include <optional>
#include <string>

namespace znl {
class PROCESSED_DOCUMENT;
}

namespace znl::pp {

/// The whole output of `form` for a document after a successful run, or none when a line cannot
/// be read (memory is exhausted). Lines are given as stored, each ended by "\n"; a document
/// without a visible map counts every line as included.
std::optional<std::string> renderOutput(OutputForm form, PROCESSED_DOCUMENT& document);

} // namespace znl::pp
