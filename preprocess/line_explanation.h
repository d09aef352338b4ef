// Why a line of a processed document is shown or hidden: the entry point of the viewer's
// "Why Is Line %u Hidden..." and of `znlpp --why`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace znl {

class PROCESSED_DOCUMENT;

/// The explanation of real line `line` (as the line-number bar counts) after the document's last
/// successful run (see `explainLine`); none with `problem` set when the line does not exist or
/// the document has not been processed since its text was loaded or edited.
std::optional<std::string> explainDocumentLine(const PROCESSED_DOCUMENT& document, std::uint16_t line,
                                               std::string& problem);

} // namespace znl
