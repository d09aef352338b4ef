// Borland configuration files of any bytes: the reader takes what it recognises and never more
// defines than the file has "-D" options.
#include "predefines/borland_configuration.h"
#include "tests/fuzz/support/answering_ui.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/fuzz/support/scratch.h"

#include <string>

using namespace znl;
using znl::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::AnsweringUi ui;
    fuzz::FuzzInput input(data, size);
    const std::string text(input.rest());
    const auto options = predefines::readBorlandConfiguration(fuzz::writeScratchFile("tc.cfg", text));
    std::size_t dOptions = 0;
    for (std::size_t at = text.find("-D"); at != std::string::npos; at = text.find("-D", at + 1))
        ++dOptions;
    require(options.defines.size() <= dOptions, "a define per -D at most");
    return 0;
}
