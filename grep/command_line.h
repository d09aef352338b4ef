// Reading a grep command line into a session: options, the pattern, then the file masks.
#pragma once

namespace znl::grep {

struct Session;

/// "-0" None, "-1" Once, "-c" case, "-r" regular expression, "-s" subdirectories, "-d dir"; then
/// the pattern word and everything after it as the masks. The pattern and the directory may be
/// double-quoted to hold white space, a backslash in the quotes making the next character literal. An unknown option stops the reading
/// there; what was read stays. A session without a directory gets the current one.
void readCommandLine(Session& session, const char* commandLine);

} // namespace znl::grep
