// The printer set-up the main frame holds: which printer, and the orientation of its sheets.
#pragma once

#include "settings/profile.h"

#include <string>

class QPrinter;

namespace znl {

/// The name that stands for PDF output. Printer names cannot hold angle brackets, so it never
/// names a real printer.
inline constexpr const char* kPdfPrinterName = "<PDF file>";

/// Kept in the profile as `PrinterDeviceName` and `Orientation`. An empty name stands for the
/// system's default printer, and without any printer for PDF output.
struct PrinterSetup {
    std::string printerName;
    int orientation = kPortrait;

    static PrinterSetup fromProfile(const Profile& profile);
    /// False when the profile refused the values (a name too long); nothing is then written.
    [[nodiscard]] bool save(Profile& profile) const;
    bool operator==(const PrinterSetup&) const = default;
};

/// Points `printer` at the set-up's printer (the default one when it is gone or none is named;
/// PDF output when it names PDF output or the system has no printer) with the set-up's
/// orientation.
void applyPrinterSetup(QPrinter& printer, const PrinterSetup& setup);

/// Just before a job: a PDF sheet is printed from its edges, since the page set-up's margins
/// are measured from there; a printer keeps the margins its hardware needs.
void prepareSheets(QPrinter& printer);

/// Takes the printer and orientation that `printer` now has, after a dialog changed them.
PrinterSetup printerSetupOf(const QPrinter& printer);

} // namespace znl
