// "GrepIcon": the icon of the grep dialog and its about box.
#pragma once

#include <QIcon>

namespace znl::grep {

/// A page of text under a magnifying glass, drawn rather than loaded so the library needs no files.
QIcon grepIcon();

} // namespace znl::grep
