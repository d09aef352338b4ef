// The scratch directory lives as long as the process: creating one per input would cost more than
// most inputs take.
#include "tests/fuzz/support/scratch.h"

#include <unistd.h>

namespace znl::fuzz {

const testing::TempDir& scratch() {
    static const testing::TempDir directory;
    return directory;
}

std::string writeScratchFile(std::string_view name, std::string_view bytes) {
    return scratch().write(name, bytes);
}

void removeScratchFile(std::string_view name) { ::unlink(scratch().file(name).c_str()); }

} // namespace znl::fuzz
