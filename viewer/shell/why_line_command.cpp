// The current line of the active file, as the line-number bar counts it, explained from the
// document's last run.
#include "viewer/shell/why_line_command.h"

#include "platform/core/message_boxes.h"
#include "preprocess/line_explanation.h"
#include "preprocess/source_file.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"

namespace znl {

// Registers the command that explains the current line: `run` works out the line's number in the
// document, has the explanation made, and shows either that text or the problem. `run` uses the
// file unchecked, so it relies on the test made by `enabled`.
void installWhyLineCommand(CommandRegistry& registry) {
    registry.add(command::WhyLine, {
        .run = [](const CommandContext& context) {
            SOURCE_FILE* source = context.file->document().sourceFile();
            const std::uint16_t current = context.file->currentLine();
            // While only included lines are shown, the current line is a position among those, so
            // it is mapped to the real line first.
            const std::uint16_t line = source && source->showsIncludedOnly() ? source->realLineOf(current) : current;
            std::string problem;
            if (const auto text = explainDocumentLine(context.file->document(), line, problem))
                showNote(*text, context.frame);
            else
                showError(problem, context.frame);
        },
        .enabled = [](const CommandContext& context) {
            // A loaded source is not enough: without its group log the command stays disabled.
            const SOURCE_FILE* source = context.file ? context.file->document().sourceFile() : nullptr;
            return source && source->groupLog != nullptr;
        },
    });
}

} // namespace znl
