// An included file is explained from a document of its own, as the viewer opens one.
#include "znlpp/why_output.h"

#include "platform/core/paths.h"
#include "preprocess/line_explanation.h"
#include "preprocess/processed_document.h"
#include "preprocess/run.h"
#include "preprocess/source_file.h"
#include "znlpp/options.h"

namespace znl::pp {

namespace {

std::optional<std::string> explanationText(const PROCESSED_DOCUMENT& document, std::uint32_t line,
                                           std::string& problem) {
    std::optional<LineExplanation> explanation = explainDocumentLine(document, line, problem);
    return explanation ? std::optional(std::move(explanation->text)) : std::nullopt;
}

} // namespace

std::optional<std::string> whyOutput(const Options& options, const PROCESSED_DOCUMENT& document,
                                     const RunSettings& settings, RunQuestions& questions, std::string& problem) {
    const std::uint32_t line = options.whyLine.value_or(0);
    if (!options.whyFile)
        return explanationText(document, line, problem);
    // A path that cannot be made full is used as given, both for the comparison with the
    // document's own file and for the search among the includes.
    const std::string path = fullPath(*options.whyFile).value_or(*options.whyFile);
    // Naming the processed file itself needs no second run, because `document` already holds its
    // results.
    if (const SOURCE_FILE* own = document.sourceFile(); own && own->fullPathName() == path)
        return explanationText(document, line, problem);
    const SYMBOL_TABLE* table = document.symbols();
    // Without a symbol table the context stays empty, so the request ends in the same "did not
    // include" message as a file that was never included.
    const IncludeContext context = table ? firstInclusionOf(*table, path) : IncludeContext();
    if (!context) {
        problem = "--why " + *options.whyFile + ":" + std::to_string(line) + ": the run did not include " + path;
        return std::nullopt;
    }
    PROCESSED_DOCUMENT included;
    // The file has to be open before it can be run, and `||` skips the run when opening fails.
    if (!included.open(path) || !runInContext(included, context, settings, questions)) {
        problem = "--why: " + path + " could not be preprocessed where it was included";
        return std::nullopt;
    }
    // `included` ends with this function; the explanation is returned as a string of its own and
    // outlives it.
    return explanationText(included, line, problem);
}

} // namespace znl::pp
