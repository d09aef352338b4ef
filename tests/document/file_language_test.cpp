// The language a file is read in by its ending, against gcc: `gcc -E` of a file without `-x`
// reads it as C++ exactly when the ending says so.
#include "document/compiler_query.h"
#include "platform/core/program_output.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace znl {
namespace {

TEST(FileLanguage, EveryEndingGccKnowsChoosesGccsLanguage) {
    ProgramOutput version;
    std::string problem;
    if (!runProgram({"gcc", "--version"}, version, problem) || version.exitStatus != 0)
        GTEST_SKIP() << "gcc is not installed";
    testing::TempDir dir;
    const char* endings[] = {".c",  ".h",   ".cc",  ".cp",  ".cxx", ".cpp", ".CPP", ".c++", ".C",
                             ".hh", ".H",   ".hp",  ".hxx", ".hpp", ".HPP", ".h++", ".tcc", ".i"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        const std::string path = dir.write(std::string("file") + ending, "#ifdef __cplusplus\ncplusplus\n#endif\n");
        ProgramOutput output;
        ASSERT_TRUE(runProgram({"gcc", "-E", "-P", path}, output, problem)) << problem;
        ASSERT_EQ(output.exitStatus, 0) << output.standardError;
        EXPECT_EQ(isCppFileName(path), output.standardOutput.find("cplusplus") != std::string::npos);
    }
}

} // namespace
} // namespace znl
