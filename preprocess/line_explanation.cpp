// The document's own file holds the group log of its last run, its visible map and its table.
#include "preprocess/line_explanation.h"

#include "platform/core/message_boxes.h"
#include "preprocess/group_log.h"
#include "preprocess/processed_document.h"
#include "preprocess/source_file.h"
#include "preprocess/visible_map.h"

namespace znl {

std::optional<std::string> explainDocumentLine(const PROCESSED_DOCUMENT& document, std::uint16_t line,
                                               std::string& problem) {
    const SOURCE_FILE* file = document.sourceFile();
    if (!file || line == 0 || line > file->storedLineCount()) {
        problem = format("There is no line %u: the file has %u lines.", unsigned{line},
                         unsigned{file ? file->storedLineCount() : 0u});
        return std::nullopt;
    }
    if (!file->groupLog) {
        problem = "The file has not been preprocessed since it was loaded or edited.";
        return std::nullopt;
    }
    const bool hidden = file->visibleMap() && file->visibleMap()->isHidden(line);
    return explainLine(*file->groupLog, document.symbols(), file->fullPathName(), line, hidden);
}

} // namespace znl
