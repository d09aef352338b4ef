// Compilation databases of any bytes: the reader answers with entries or with one short message
// that names the file, and never crashes, hangs or lets an exception out, however deep the nesting.
#include "preprocess/compile_commands.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/fuzz/support/scratch.h"

#include <string>

using namespace znl;
using znl::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::string path = fuzz::writeScratchFile("compile_commands.json", input.rest());
    std::string error;
    const std::optional<CompilationDatabase> database = CompilationDatabase::read(path, &error);
    require(database.has_value() == error.empty(), "entries or a message, never both");
    if (!database) {
        require(error.starts_with(path + ": "), "the message names the file");
        require(error.size() < path.size() + 300, "the message is one short line");
        require(error.find('\n') == std::string::npos, "the message is one line");
    }
    return 0;
}
