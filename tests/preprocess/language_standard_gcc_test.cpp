// What `-std=` changes in reading lines, against gcc: trigraphs in the ISO modes before C++17,
// `//` in ISO C90, `#elifdef` in the GNU modes, C2X and C++23.
#include "processing_fixture.h"
#include "tests/preprocess/gcc_reference.h"

#include <set>

namespace znl {
namespace {

using testing::joinLines;

using LanguageStandardAsGcc = testing::ProcessingTest;

// The same file is read once per standard, and each rule under test decides whether a mark shows.
// The expected marks come from gcc at run time, so no table of them has to be kept here.
TEST_F(LanguageStandardAsGcc, EachStandardReadsTheLinesGccReads) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    // With trigraphs the first line is #if 0 and hides m1. Where // opens no comment, the
    // condition reads 1 / 2, which is 0, and hides m2. m3 needs #elifndef to be known. A splice
    // after Q swallows the #define of R and hides m4. Q is defined either way, so m5 shows in both
    // readings.
    const std::string path = write("standard.c", joinLines({
                                                     "?\?=if 0",
                                                     "m1",
                                                     "?\?=endif",
                                                     "#if 1 //**/ 2",
                                                     "m2",
                                                     "#endif",
                                                     "#if 0",
                                                     "#elifndef NOTHING",
                                                     "m3",
                                                     "#endif",
                                                     "#define Q ?\?/",   // with trigraphs a splice
                                                     "#define R",
                                                     "#ifdef R",
                                                     "m4",
                                                     "#endif",
                                                     "#ifdef Q",
                                                     "m5",
                                                     "#endif",
                                                 }));
    const char* standards[] = {"c89", "iso9899:199409", "gnu89", "c99", "gnu99", "c11", "c17", "gnu17", "c2x",
                               "c++98", "c++11", "c++14", "gnu++14", "c++17", "c++20", "gnu++20", "c++2b"};
    for (const char* standard : standards) {
        SCOPED_TRACE(standard);
        settings = RunSettings{};
        settings.expressionMode = ExpressionMode::Full;
        // "gnu++14" and "c++98" contain "++", "gnu89" does not. The same flag selects the language
        // for gcc below.
        settings.cplusplus = std::string_view(standard).find("++") != std::string_view::npos;
        settings.standard = standard;
        startRun();
        ASSERT_EQ(process(path), 0);
        // The texts are taken and dropped, since only marks are compared here.
        takeTexts();
        std::set<std::string> ours;
        const std::string states = testing::lineStates(*file);
        for (std::uint32_t line = 1; line <= states.size(); ++line)
            if (states[line - 1u] == 'I' && file->realLineText(line)[0] == 'm')
                ours.insert(file->realLineText(line));
        // runGcc puts this after its own -std=, and gcc goes by the last one given.
        const testing::GccAnswer answer =
            testing::runGcc(path, settings.cplusplus, {std::string("-std=") + standard});
        std::set<std::string> gcc;
        for (const std::string& line : answer.lines)
            if (line.size() > 1 && line[0] == 'm')
                gcc.insert(line);
        // Messages from gcc are shown with a failure but are not a failure themselves.
        EXPECT_EQ(ours, gcc) << answer.messages;
    }
}

} // namespace
} // namespace znl
