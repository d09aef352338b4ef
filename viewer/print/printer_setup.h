// The printer set-up the main frame holds: which printer, and the orientation of its sheets.
#pragma once

#include "settings/profile.h"

#include <string>

class QPrinter;

namespace znl {

/// Kept in the profile as `PrinterDeviceName` and `Orientation`. An empty name stands for the
/// system's default printer, and without any printer for PDF output.
struct PrinterSetup {
    std::string printerName;
    int orientation = kPortrait;

    static PrinterSetup fromProfile(const Profile& profile);
    /// False when the profile refused the values (a name too long); nothing is then written.
    bool save(Profile& profile) const;
    bool operator==(const PrinterSetup&) const = default;
};

/// Points `printer` at the set-up's printer (the default one when it is gone or none is named;
/// PDF output when the system has no printer) with the set-up's orientation.
void applyPrinterSetup(QPrinter& printer, const PrinterSetup& setup);

/// Takes the printer and orientation that `printer` now has, after a dialog changed them.
PrinterSetup printerSetupOf(const QPrinter& printer);

} // namespace znl
