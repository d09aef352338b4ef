// "pagesetupdialog": the Print Page Setup dialog over the page set-up keys of the profile.
#pragma once

#include "settings/profile.h"

#include <QSizeF>

class QWidget;

namespace znl {

/// Runs the dialog modally over `parent`. OK writes every shown value to `profile` (the dialog
/// stays open when a value is refused or the profile cannot be written); Cancel writes nothing.
/// `sheetInches` is the size of the printer's sheets, against which the margins and gaps are
/// checked. True for OK.
bool runPageSetup(QWidget* parent, Profile& profile, QSizeF sheetInches);

inline constexpr const char* kWidthZeroText = "The number of characters per line must be at least 1.";
inline constexpr const char* kNoPrintableAreaText =
    "The margins and gaps leave no room to print on the page.\nMake them smaller.";

} // namespace znl
