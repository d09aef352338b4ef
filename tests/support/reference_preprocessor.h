// The reference a preprocessing test compares with: `gcc -E -P` run on a file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace znl::testing {

/// The output of `gcc -E -P -undef -nostdinc -x c` on `path` with `extraArguments` before the
/// file (so no predefined or system macro can meet a test's names), or none with `problem` set
/// when gcc could not be run or failed.
std::optional<std::string> referencePreprocess(const std::string& path, const std::vector<std::string>& extraArguments,
                                               std::string& problem);

} // namespace znl::testing
