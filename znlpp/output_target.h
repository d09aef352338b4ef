// Where znlpp's output goes: standard output, or a file replaced whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace znl::pp {

/// Writes `text` to standard output, or, with `path`, replaces that file atomically so that a
/// failure leaves the old file whole. False with `problem` set when the write failed.
bool deliverOutput(const std::optional<std::string>& path, const std::string& text, std::string& problem);

/// The output of one input file and the name it was given by.
struct FileOutput {
    std::string name;
    std::string text;
};

/// The outputs of the files of one call as one text. The output of a single input file stands
/// alone; with several, JSON documents (`json`) become one array and every other output follows
/// a line "==> NAME <==", with a blank line between files.
std::string joinedOutputs(const std::vector<FileOutput>& outputs, bool several, bool json);

} // namespace znl::pp
