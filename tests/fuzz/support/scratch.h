// The one temporary directory of a harness process, with the files of the current input in it.
#pragma once

#include "tests/support/temp_dir.h"

#include <string>
#include <string_view>

namespace znl::fuzz {

/// The process's temporary directory (under TMPDIR, which the campaign points at a RAM disk);
/// it is removed when the process ends.
const testing::TempDir& scratch();

/// Makes `name` in the scratch directory hold exactly `bytes`; its full path.
std::string writeScratchFile(std::string_view name, std::string_view bytes);

/// Removes `name` from the scratch directory when it is there.
void removeScratchFile(std::string_view name);

} // namespace znl::fuzz
