// Visual C++ make files of any bytes, for the debug and the release flags, and flag texts alone.
#include "predefines/visual_cpp_make_file.h"
#include "tests/fuzz/support/answering_ui.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/fuzz/support/scratch.h"

#include <algorithm>
#include <string>

using namespace znl;
using znl::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::AnsweringUi ui;
    fuzz::FuzzInput input(data, size);
    const bool debug = input.byte() & 1;
    const std::string text(input.rest());
    // A /A, /G or /D option gives at most two entries; the others one at most.
    require(predefines::flagEntries(text).size() <= 2 * static_cast<std::size_t>(std::count(text.begin(), text.end(), '/')),
            "no more entries than options can give");
    predefines::readVisualCppMakeFile(fuzz::writeScratchFile("project.mak", text), debug);
    return 0;
}
