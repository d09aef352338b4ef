// The print commands as the main frame and the document windows call them.
#pragma once

#include "viewer/print/print_document.h"
#include "viewer/print/printer_setup.h"

class QWidget;

namespace znl {

class VIEWED_DOCUMENT;

/// The Print command (109): the print dialog on the frame's printer set-up (printing to a PDF
/// file allowed; `setup` takes what the dialog changed), the question about the system font when
/// no font is stored, then the job with the "Printing" dialog while `documentWindow` and
/// `mainWindow` are disabled. True when the job ended well.
bool printView(VIEWED_DOCUMENT& document, const PrintedView& shown, PrinterSetup& setup, QWidget* documentWindow,
               QWidget* mainWindow);

} // namespace znl
