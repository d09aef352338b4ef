// The library's about box; the only part of libZNLRE that touches Qt.
#pragma once

namespace znl::regex {

/// Shows the modal "AboutBox" over `parent` (a `QWidget*` or null).
int showAboutBox(void* parent, bool startExpanded);

} // namespace znl::regex
