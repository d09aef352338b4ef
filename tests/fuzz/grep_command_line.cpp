// Grep command lines of any bytes: options, a pattern word (quoted or not) and masks are read
// without reading past the line, and the session always ends with a directory.
#include "grep/command_line.h"
#include "grep/session.h"
#include "tests/fuzz/support/fuzz_input.h"

#include <string>

using namespace znl;
using znl::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::string commandLine(input.rest());
    static const grep::RegexFunctions noRegex;
    grep::Session session(noRegex);
    grep::readCommandLine(session, commandLine.c_str());
    require(session.directory.has_value(), "a session always gets a directory");
    require(!session.pattern || !session.pattern->empty(), "a pattern is never empty");
    require(!session.filters || commandLine.find(*session.filters) != std::string::npos,
            "the masks are the end of the command line");
    return 0;
}
