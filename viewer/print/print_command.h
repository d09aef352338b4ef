// The print commands as the main frame and the document windows call them.
#pragma once

#include "viewer/print/print_document.h"
#include "viewer/print/printer_setup.h"

#include <QString>

#include <string>

class QWidget;

namespace znl {

class VIEWED_DOCUMENT;

/// Where the print dialog offers the PDF of the document at `documentPath` ("" for an unnamed
/// one): the user's documents, else the current directory, else the home directory, the first
/// that can be written; never beside the file.
QString offeredPdfPath(const std::string& documentPath);

/// The Print command (109): the print dialog on the frame's printer set-up (printing to a PDF
/// file allowed, offered at `offeredPdfPath`; `setup` takes what the dialog changed), the
/// question about the system font when the stored font's face is gone, then the job with the "Printing" dialog while `documentWindow` and
/// `mainWindow` are disabled. True when the job ended well.
bool printView(VIEWED_DOCUMENT& document, const PrintedView& shown, PrinterSetup& setup, QWidget* documentWindow,
               QWidget* mainWindow);

} // namespace znl
