// The launcher's command-line syntax, for `znlgrep --help`.
#include "grep_launcher/help.h"

namespace znl::launcher {

// Holds the whole help text as one constant, which main() prints when "--help" is the first
// argument, before Qt starts. It is a raw string, so backslashes such as those in \< and \1-\9
// appear as typed, line breaks are printed too, and a parenthesis directly followed by a double
// quote would end it. The section, key and default editor named here repeat constants in
// file_opener.h and have to change along with them.
const char* const kLauncherHelp =
    R"(Usage: znlgrep [OPTION]... [PATTERN [MASK]...]
Searches the files of a directory for lines that match PATTERN, in the grep window. Double-click
a result to open the file at that line in the Zanola viewer, or in the editor named in the system
profile. With a PATTERN the search starts at once; without arguments the window shows last
time's settings and waits.

  -0       list only the names of the files that match
  -1       list the first matching line of each file
  -c       match letters exactly (case sensitive)
  -r       PATTERN is a regular expression: . [a-z] [^a-z] ^ $ \< \> * \+ \? \{m,n\} \(...\) a\|b \1-\9
  -s       search the subdirectories too
  -d DIR   search DIR (default: the current directory)
  --       end of the options, so that PATTERN may begin with '-'
  --help   print this text and exit

MASKs are file name patterns such as *.c *.h; quote them, or the shell replaces them by the
names of matching files in the current directory.

Settings: section [ZNLGREP] of system.ini in $XDG_CONFIG_HOME/zanola (~/.config/zanola).
WorkerThreads=N searches with N threads (0, the default: the machine's cores, at most 8).
ZNLGREP_EDITOR=Zanola (the default) opens results in the viewer, which is started from this
program's directory when none runs. Any other value is a command, split into words as a shell
would but run without one, that gets the file's path as one more argument:
  ZNLGREP_EDITOR=gedit
  ZNLGREP_EDITOR=code --reuse-window
)";

} // namespace znl::launcher
