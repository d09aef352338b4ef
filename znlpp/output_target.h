// Where znlpp's output goes: standard output, or a file replaced whole.
#pragma once

#include <optional>
#include <string>

namespace znl::pp {

/// Writes `text` to standard output, or, with `path`, replaces that file atomically so that a
/// failure leaves the old file whole. False with `problem` set when the write failed.
bool deliverOutput(const std::optional<std::string>& path, const std::string& text, std::string& problem);

} // namespace znl::pp
