// What `znlgrep --help` prints.
#pragma once

namespace znl::launcher {

extern const char* const kLauncherHelp;

} // namespace znl::launcher
