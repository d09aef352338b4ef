// `--why`: the explanation of a line of the processed file, or of a file that its run included.
#pragma once

#include <optional>
#include <string>

namespace znl {
class PROCESSED_DOCUMENT;
class RunQuestions;
struct RunSettings;
} // namespace znl

namespace znl::pp {

struct Options;

/// The explanation of line `options.whyLine` of the processed `document`, or with
/// `options.whyFile` of that file as the viewer explains it when it opens an included file: read
/// and preprocessed in the context of the run's first include of it. None with `problem` set.
std::optional<std::string> whyOutput(const Options& options, const PROCESSED_DOCUMENT& document,
                                     const RunSettings& settings, RunQuestions& questions, std::string& problem);

} // namespace znl::pp
