// Files of any bytes loaded and saved: a file that loads saves byte for byte, and edited lines go out
// with the line ends their neighbours had, to bytes that load to the same lines.
#include "tests/fuzz/support/answering_ui.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/fuzz/support/scratch.h"
#include "tests/support/temp_dir.h"
#include "text/result_codes.h"
#include "text/text_file.h"

#include <string>
#include <vector>

using namespace znl;
using znl::fuzz::require;

namespace {

std::vector<std::string> linesOf(TEXT_FILE& file) {
    std::vector<std::string> lines;
    for (std::uint32_t n = 1; n <= file.storedLineCount(); ++n) {
        const char* text = file.realLineText(static_cast<std::uint32_t>(n));
        lines.emplace_back(text ? text : "<none>");
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::AnsweringUi ui;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::writeScratchFile("document.c", bytes);
    TEXT_FILE file(8);
    const int opened = file.open(path);
    if (!succeeded(opened))
        return 0;
    require(file.save() == kDone, "a file that loaded saves");
    require(testing::TempDir::read(path) == bytes, "an unedited file saves byte for byte");

    // A line opened after the first and the first joined to the next, then saved: the saved
    // bytes load to the same lines.
    if (!file.insertLine(false, 1, "opened") || (file.storedLineCount() > 2 && !file.joinLines(2)))
        return 0;
    require(file.save() == kDone, "an edited file saves");
    TEXT_FILE again(8);
    require(succeeded(again.open(path)), "a saved file loads");
    require(linesOf(again) == linesOf(file), "a saved file loads to the same lines");
    return 0;
}
