// "printersetupdialog": choosing the printer and the orientation of its sheets, with the way to
// the page set-up ("Layout...") and to the printer's own properties.
#pragma once

#include "viewer/print/printer_setup.h"

class QWidget;

namespace znl {

/// Runs the dialog over `owner` on `setup`, which OK replaces; "Layout..." runs the page set-up
/// over `layoutParent` on `profile` meanwhile. PDF output is always offered, and chosen when the
/// system has no printer. True for OK.
bool choosePrinter(QWidget* owner, PrinterSetup& setup, Profile& profile, QWidget* layoutParent);

} // namespace znl
