// "GrepAbout": the grep library's about box.
#pragma once

class QWidget;

namespace znl::grep {

/// The button numbers the box ends with.
enum : int { kAboutZanola = 1, kAboutDone = 2 };

/// Shows the modal box over `parent`; `kAboutZanola` when the user asked for the regex library's box.
int showGrepAbout(QWidget* parent);

} // namespace znl::grep
