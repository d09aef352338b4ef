// Files of any bytes loaded and saved: a file that loads saves to bytes that load to the same lines,
// saving settles after one more save, and a file whose lines all end alike and fit saves byte for byte.
#include "tests/fuzz/support/answering_ui.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/fuzz/support/scratch.h"
#include "tests/support/temp_dir.h"
#include "text/line_source.h"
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

/// Every line end is the first one's kind (LF, CR LF or CR): then nothing about the file is lost
/// in its lines.
bool keptAsLines(std::string_view bytes) {
    const std::string_view lineEnd = FileLineSource::firstLineEnd(bytes);
    for (std::size_t end = bytes.find_first_of("\r\n"); end != std::string_view::npos;
         end = bytes.find_first_of("\r\n", end)) {
        if (bytes.substr(end, lineEnd.size()) != lineEnd || (lineEnd == "\r" && bytes.substr(end, 2) == "\r\n"))
            return false;
        end += lineEnd.size();
    }
    return true;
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
    if (file.holdsNulBytes()) {
        require(file.save() == kStopped && testing::TempDir::read(path) == bytes, "NUL bytes are never saved over");
        return 0;
    }
    require(file.save() == kDone, "a file that loaded saves");
    const std::string saved = testing::TempDir::read(path);
    if (keptAsLines(bytes))
        require(saved == bytes, "an unedited file saves byte for byte");

    // Saved bytes load to the same lines, and saving again changes nothing more. (It may change
    // the line ends once: a first line whose text ends in CR is saved with CR LF after it, and a
    // file whose first line end reads as CR LF is saved with CR LF.)
    TEXT_FILE again(8);
    require(succeeded(again.open(path)), "a saved file loads");
    require(linesOf(again) == linesOf(file), "a saved file loads to the same lines");
    require(again.save() == kDone, "a saved file saves");
    const std::string savedAgain = testing::TempDir::read(path);
    TEXT_FILE third(8);
    require(succeeded(third.open(path)) && linesOf(third) == linesOf(file), "it keeps its lines");
    require(third.save() == kDone && testing::TempDir::read(path) == savedAgain, "saving again changes nothing");
    return 0;
}
