// Running a program and reading both of its outputs, within a time limit.
#include "platform/core/program_output.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

namespace znl {
namespace {

using testing::TempDir;

std::string script(const TempDir& dir, const std::string& body) {
    const std::string path = dir.write("program", "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(ProgramOutput, ReadsBothStreamsAndTheExitStatus) {
    TempDir dir;
    // More than a pipe holds on each stream: neither may block the other.
    const std::string program =
        script(dir, "head -c 200000 /dev/zero | tr '\\0' o\nhead -c 200000 /dev/zero | tr '\\0' e >&2\nexit 3\n");
    ProgramOutput output;
    std::string problem;
    ASSERT_TRUE(runProgram({program}, output, problem)) << problem;
    EXPECT_EQ(output.standardOutput, std::string(200000, 'o'));
    EXPECT_EQ(output.standardError, std::string(200000, 'e'));
    EXPECT_EQ(output.exitStatus, 3);
}

TEST(ProgramOutput, WordsReachTheProgramAsTheyAre) {
    ProgramOutput output;
    std::string problem;
    ASSERT_TRUE(runProgram({"printf", "%s|", "a b", "$HOME", "; rm x"}, output, problem)) << problem;
    EXPECT_EQ(output.standardOutput, "a b|$HOME|; rm x|");
}

TEST(ProgramOutput, AMissingProgramIsAProblem) {
    ProgramOutput output;
    std::string problem;
    EXPECT_FALSE(runProgram({"/nonexistent/zanola-compiler"}, output, problem));
    EXPECT_FALSE(problem.empty());
}

// A driver whose own child hangs with the pipes open: the limit ends both, so the caller goes on.
TEST(ProgramOutput, AProgramThatDoesNotEndIsEndedAtTheLimit) {
    TempDir dir;
    const std::string program = script(dir, "echo started\nsleep 60 &\nsleep 60\n");
    ProgramOutput output;
    std::string problem;
    EXPECT_FALSE(runProgram({program}, output, problem, std::chrono::milliseconds(300)));
    EXPECT_EQ(problem, "it did not finish within 300 ms");
    EXPECT_EQ(output.standardOutput, "started\n");
}

} // namespace
} // namespace znl
