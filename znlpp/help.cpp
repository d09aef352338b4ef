// The help text of znlpp; the JSON schema it names is documented in znlpp/README.md.
#include "znlpp/help.h"

namespace znl::pp {

// Holds the whole help text as one raw string literal, printed exactly as typed: line breaks and
// leading spaces count, and a backslash is an ordinary character. The text starts right behind the
// opening parenthesis, so no blank line comes first, and it must not contain a closing parenthesis
// directly followed by a double quote, which would end the literal. A const pointer would be local
// to this file by default; the extern declaration in help.h gives it external linkage, so that
// include has to stay. Nothing ties the text to the option handling, so a changed option, default
// or exit status needs its lines edited here by hand.
const char* const kHelpText =
    R"(usage: znlpp [options] FILE...

Runs the viewer's preprocessing pass over each FILE ('-' for standard input) and prints which
lines the compiler sees. With several files each output follows a line '==> FILE <==' (JSON: one
array), and the exit status is the worst of their runs.

Defaults for a terminal: the installed compiler 'cc' when one is on PATH (its macros, its include
directories and full expressions), both kinds of include processed. With --profile, the profile
decides instead, as it does for the viewer.

Settings (each overrides what --profile gives):
  -D NAME[=TOKENS], -DNAME[=TOKENS], -D 'F(x)=TOKENS'
                         define a macro as gcc does (NAME alone is 1), after the profile's
  -U NAME, -UNAME        undefine NAME; -D and -U apply in the order given
  -I DIR, -IDIR          search DIR for included files, after the working directory and the
                         profile's directories, in the order given
  -iquote DIR            search DIR before the others; with full expressions only for
                         quoted includes
  -isystem DIR           search DIR as -I does
  -idirafter DIR         search DIR after the compiler's directories
  -imacros FILE, -include FILE
                         process FILE before the document (every -imacros first), after the
                         preinclude file
  -nostdinc              leave the compiler's include directories out
  -std=STANDARD          hand the standard to the compiler; a C++ one reads FILE as C++
  -x c|c++               the language of FILE (default: -std=, else the file's ending)
  --from-compiler CC     take the predefined macros and the system include directories of the
                         compiler CC (a command, split into words like a shell does, without a
                         shell), as 'CC -dM -E -v -' prints them; the answer is kept in
                         ~/.cache/zanola until the compiler or its directories change
                         (default: cc when one is on PATH)
  --no-compiler          no installed compiler, not even cc
  --expressions=full|classic
                         read #if and #elif as today's compilers do (macros with arguments,
                         intmax_t arithmetic, every operator) or as the compiler systems of
                         --compiler did (default classic with --compiler or --profile and no
                         installed compiler, else full)
  --compile-commands FILE, -p DIR
                         take FILE's entry of a compilation database (DIR/compile_commands.json):
                         its compiler as --from-compiler, -D and -U in order, -iquote, -I,
                         -isystem, -idirafter, -imacros, -include, -x and -std; a header without
                         an entry takes that of a source file that includes it
  --working-directory DIR
                         the first include directory and the base of relative ones
                         (default: the profile's, else the directory of FILE, else for
                         standard input the current directory)
  --include-files, --no-include-files
                         process #include "..." files, or not
  --system-include-files, --no-system-include-files
                         process #include <...> files, or not
  --preinclude FILE      process FILE before the document, with both kinds of include
  --compiler NAME        the compiler system whose predefined macros to use (then no cc), one of
                         "<no compiler system>", "<user defined>", "Borland C++ 3.0",
                         "Borland C++ 3.1", "MS Visual C++ 1.5"
  --compiler-file FILE   its configuration file (Borland) or make file (Visual C++)
  --profile FILE         take every setting from this profile file first; it is only read

Questions the run asks:
  --unknown=true|false|abort
                         a condition that cannot be evaluated: take it as true, as false, or
                         stop the run (default false: a warning for each, and a count at the end)
  --on-error=continue|stop
                         every "Ignore error(s) and continue?" question, and a --preinclude,
                         -include or -imacros file that cannot be read (continue leaves it
                         out; default stop)
Every message is one line on standard error, in UTF-8: 'FILE:LINE: error: text' (or
'warning:'), or 'znlpp: error: text' where there is no line.

Output (one form):
  --states               NUMBER<TAB>STATE<TAB>TEXT per line; STATE + included, - excluded
                         (the default)
  --visible              the included lines only, as text
  --symbols              the browse text of every definition, one per line
  --blocks               'depth first-line line-count' per { } block, in the order closed
  --json                 all of the above as one JSON document (schema in znlpp/README.md)
  --why LINE             why LINE is shown or hidden: each enclosing #if branch, innermost
                         first, with the value its condition came to and the macros that decided it
  --why FILE:LINE        the same for LINE of FILE, a file the run included (read where it was
                         first included)
  -o FILE                write the output to FILE (replaced whole, only when every run succeeded)
  --help                 print this text
  --version              print the version

Exit status: 0 every run succeeded, 1 one stopped or failed (the message was written),
2 usage error.
)";

} // namespace znl::pp
