// How libZNLDEF reaches its dialogs: libZNLDEFUI.so, opened by name on first use.
#pragma once

namespace znl::predefines {

/// Shows the Compiler System dialog through libZNLDEFUI.so in this library's own directory, opened
/// and bound the first time and kept open from then on. When it cannot be opened or lacks its
/// entry, an error box says so and nothing else happens; the next call tries again.
void showSystemDialogFromLibrary(const char* profile, void* parent);

} // namespace znl::predefines
