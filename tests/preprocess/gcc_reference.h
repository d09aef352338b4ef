// Asking the installed gcc how it preprocesses a file, for tests that compare their answers with it.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace znl::testing {

/// What `gcc -E -P` made of a file: its output lines (blanks trimmed, empty ones left out) and the
/// lines of the file it reported an error on.
struct GccAnswer {
    std::vector<std::string> lines;
    std::set<unsigned> errorLines;
    std::string messages; ///< everything gcc wrote to standard error, for failure reports

    bool printed(const std::string& line) const;
};

/// Whether `gcc` (and `g++`) can be started; tests that need it skip themselves otherwise.
bool gccAvailable();

/// Runs `gcc -E -P -undef` on `path` as C (gnu17) or as C++ (c++20), with `extraArguments` after
/// the others. Fails the current test when gcc cannot be run.
GccAnswer runGcc(const std::string& path, bool cplusplus, const std::vector<std::string>& extraArguments = {});

} // namespace znl::testing
