// Printing a file to a PDF file from the command line, without a window or a printer.
#pragma once

#include "settings/profile.h"

#include <string>

namespace znl {

/// Loads `path`, preprocesses it with the profile's settings and prints it to the PDF file `out`
/// with the profile's page set-up, colours and font, as a view with the profile's line-number and
/// nesting switches shows it. Messages go through the installed `Ui`. `out` is replaced only by
/// a complete file. True when the file was printed.
bool printFileToPdf(const std::string& path, const std::string& out, const Profile& profile = znl::profile());

} // namespace znl
