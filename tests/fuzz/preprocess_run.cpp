// A whole run over a file of any bytes and a small include tree beside it: a main file, two
// headers found from it and two found through the include directories. Every question of the run
// gets the same answer, chosen by the input. A run must end, and a successful one leaves a visible
// map of the file.
#include "preprocess/processed_document.h"
#include "preprocess/run.h"
#include "preprocess/source_file.h"
#include "preprocess/visible_map.h"
#include "settings/profile.h"
#include "tests/fuzz/support/answering_ui.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/fuzz/support/scratch.h"
#include "tests/support/config_home.h"

#include <cstdlib>
#include <string>

using namespace znl;
using znl::fuzz::require;

namespace {

/// The files of the tree, in the order of the input's parts: `#include "a.h"` finds the first
/// two beside main.c, `#include <c.h>` the others in the include directory.
constexpr const char* kFiles[] = {"main.c", "a.h", "b.h", "sys/c.h", "sys/d.h"};

class FixedPredefines : public CompilerPredefines {
public:
    const char* createDefineString(const char*, const char*) override { return "__STDC__=1;FUZZ;LEVEL=2"; }
    void freeDefineString() override {}
    const char* createUndefineString(const char*) override { return "FUZZ_OFF"; }
    void freeUndefineString() override {}
};

/// What stays the same for every input: the user interface, the profile and its directories.
struct Setting {
    Setting() : configHome(fuzz::scratch().file("config")) {
        // Without its directories every input would run the same empty search: stop at once.
        if (!profile().setWorkingDirectory(fuzz::scratch().path()) ||
            !profile().setIncludeDirectories(fuzz::scratch().file("sys")))
            std::abort();
    }
    testing::ScopedConfigHome configHome;
    fuzz::AnsweringUi ui;
    FixedPredefines predefines;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setting setting;
    fuzz::FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    for (const char* name : kFiles) {
        if (input.empty())
            fuzz::removeScratchFile(name);
        else
            fuzz::writeScratchFile(name, input.part());
    }
    setting.ui.answerYes = (flags & 4) == 0;

    RunSettings settings;
    settings.profileName = "zanola.ini";
    settings.processBackgroundInitially = false;
    settings.processIncludedFiles = (flags & 1) != 0;
    settings.processSystemIncludedFiles = (flags & 2) != 0;
    settings.userDefines = std::string(input.rest());
    settings.deleteSymbolListAfterProcess = (flags & 8) != 0;

    PROCESSED_DOCUMENT document;
    if (!document.open(fuzz::scratch().file(kFiles[0])))
        return 0;
    if (runFull(document, settings, setting.predefines)) {
        const SOURCE_FILE* file = document.sourceFile();
        require(file && (file->storedLineCount() == 0 || file->visibleMap()), "a finished run leaves a visible map");
        require(file->visibleCount() <= file->storedLineCount(), "no more visible lines than lines");
    }
    return 0;
}
