// The icons drawn for this project (SVG files under resources/icons/).
#pragma once

#include <QIcon>

namespace znl {

/// The icon resources/icons/<name>.svg.
QIcon projectIcon(const char* name);

} // namespace znl
