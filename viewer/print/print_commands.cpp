// The print commands, registered with the frame.
#include "viewer/print/print_commands.h"

#include "platform/gui/dialog_frame.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/print/page_setup_dialog.h"
#include "viewer/print/print_command.h"
#include "viewer/print/printer_setup_dialog.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"
#include "viewer/views/view_window_base.h"

#include <QPageLayout>
#include <QPrinter>

namespace znl {

namespace {

/// The size of the set-up printer's sheets, which the page set-up checks its margins against.
QSizeF sheetInches(const PrinterSetup& setup) {
    // A temporary printer resolves the set-up as a job would. The full rectangle ignores the
    // printer's own margins and follows the orientation, so landscape swaps width and height.
    QPrinter printer;
    applyPrinterSetup(printer, setup);
    return printer.pageLayout().fullRect(QPageLayout::Inch).size();
}

// An unchanged set-up leaves the profile untouched and reports nothing.
void keep(const PrinterSetup& before, const PrinterSetup& after, QWidget* owner) {
    if (after != before)
        reportProfileWrite(after.save(profile()), profile().profileName(), owner);
}

} // namespace

void installPrintCommands(CommandRegistry& registry) {
    registry.add(command::Print, {
        .run = [](const CommandContext& context) {
            // The cast gives null for a view of another type as well as for no view, and the
            // command then ends silently.
            auto* view = dynamic_cast<ViewWindowBase*>(context.view);
            if (!context.file || !view)
                return;
            const PrinterSetup before = PrinterSetup::fromProfile(profile());
            PrinterSetup setup = before;
            printView(context.file->document(), PrintedView{view->showLineNumbers(), view->showNestings()}, setup,
                      context.window, context.frame);
            // Runs whatever printView returned, since the dialog's changes are to be kept even
            // when the job was cancelled or failed. After a cancelled dialog `setup` still equals
            // `before`, so nothing is written.
            keep(before, setup, context.frame);
        },
    });
    registry.add(command::PrinterSetup, {
        .run = [](const CommandContext& context) {
            const PrinterSetup before = PrinterSetup::fromProfile(profile());
            PrinterSetup setup = before;
            if (choosePrinter(context.frame, setup, profile(), context.frame))
                keep(before, setup, context.frame);
        },
    });
    registry.add(command::PageSetup, {
        .run = [](const CommandContext& context) {
            // The sheet size comes from the set-up stored at this moment, so an orientation
            // changed by an earlier command already counts here.
            runPageSetup(context.frame, profile(), sheetInches(PrinterSetup::fromProfile(profile())));
        },
    });
}

} // namespace znl
