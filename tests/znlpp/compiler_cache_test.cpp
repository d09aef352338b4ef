// A compiler's answer is kept between runs until its file or the directories it named change.
#include "tests/support/temp_dir.h"
#include "znlpp/compiler_query.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace znl::pp {
namespace {

using testing::TempDir;

class CompilerCache : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CACHE_HOME", dir_.file("cache").c_str(), 1);
        // Counts its runs in a file beside it; names one missing and one listed directory.
        compiler_ = dir_.write("cc",
                               "#!/bin/sh\n"
                               "echo run >> \"" + dir_.file("runs") + "\"\n"
                               "echo '#define __FAKE__ 1'\n"
                               "echo 'ignoring nonexistent directory \"" + dir_.file("later") + "\"' >&2\n"
                               "echo '#include <...> search starts here:' >&2\n"
                               "echo ' " + dir_.file("sys") + "' >&2\n"
                               "echo 'End of search list.' >&2\n");
        ::chmod(compiler_.c_str(), 0755);
        std::filesystem::create_directories(dir_.file("sys"));
    }
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

    /// Asks the compiler and returns how often it has run so far.
    std::size_t ask() {
        CompilerFacts facts;
        std::string problem;
        EXPECT_TRUE(queryCompiler(compiler_, facts, problem)) << problem;
        EXPECT_EQ(facts.defineEntries, std::vector<std::string>{"__FAKE__=1"});
        EXPECT_EQ(facts.includeDirectories, std::vector<std::string>{dir_.file("sys")});
        const std::string runs = TempDir::read(dir_.file("runs"));
        return runs == "<missing>" ? 0 : runs.size() / 4;
    }

    TempDir dir_;
    std::string compiler_;
};

TEST_F(CompilerCache, AnswersAgainWithoutRunningTheCompiler) {
    EXPECT_EQ(ask(), 1u);
    EXPECT_EQ(ask(), 1u);
}

TEST_F(CompilerCache, AsksAgainWhenTheSearchListCouldHaveChanged) {
    EXPECT_EQ(ask(), 1u);
    std::filesystem::create_directories(dir_.file("later")); // headers were installed
    EXPECT_EQ(ask(), 2u);
    std::filesystem::remove_all(dir_.file("sys"));
    CompilerFacts facts;
    std::string problem;
    queryCompiler(compiler_, facts, problem); // a listed directory is gone: it runs again
    EXPECT_EQ(TempDir::read(dir_.file("runs")).size() / 4, 3u);
}

TEST_F(CompilerCache, AsksAgainWhenTheCompilerChanged) {
    EXPECT_EQ(ask(), 1u);
    dir_.write("cc", TempDir::read(compiler_) + "# upgraded\n");
    EXPECT_EQ(ask(), 2u);
}

} // namespace
} // namespace znl::pp
