// A whole run as the viewer makes it, without windows: a source file with user and system
// includes in two include directories, a preinclude file, the Borland compiler system of the
// predefines library with its configuration file, user defines and undefines, all from the
// profile; then the visible map, the blocks, the browse texts and context runs of included files.
#include "document/library_predefines.h"
#include "platform/core/private_profile.h"
#include "preprocess/run.h"
#include "tests/preprocess/run_fixture.h"
#include "settings/profile.h"

namespace znl {
namespace {

using testing::blockTexts;
using testing::browseTexts;
using testing::joinLines;
using testing::lineStates;

// Writes a small project tree and a profile to match before the test body runs. The headers are
// built so that a line of main.cpp shows or hides according to what the preinclude file, the
// compiler configuration, the user defines or an earlier header contributed.
class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() {
        dir.write("project/prefix.h", joinLines({"#define PREFIX_SEEN"}));
        dir.write("project/include/config.h",
                  joinLines({"#ifndef CONFIG_H", "#define CONFIG_H", "#if DEBUG_LEVEL > 1 && defined(FEATURE_X)",
                             "#define USE_LOGGING 1", "#endif", "#include \"util.h\"", "#endif"}));
        dir.write("project/include/util.h",
                  joinLines({"#define UTIL_VERSION VERSION", "#ifdef STRICT", "#define STRICT_UTIL", "#endif",
                             "#ifdef PLATFORM_H", "#define TOO_LATE", "#endif"}));
        dir.write("system/platform.h", joinLines({"#ifdef __LARGE__", "#define FAR_DATA 1", "#endif",
                                                  "#define PLATFORM_H"}));
        main = dir.write("project/src/main.cpp",
                         joinLines({"#include \"config.h\"",                             //  1
                                    "#include <platform.h>",                             //  2
                                    "#if defined(__cplusplus) && __BORLANDC__ == 0x410", //  3
                                    "class Widget {",                                    //  4
                                    "public:",                                           //  5
                                    "#ifdef __DLL__",                                    //  6
                                    "    void exported();",                              //  7
                                    "#else",                                             //  8
                                    "    void local();",                                 //  9
                                    "#endif",                                            // 10
                                    "};",                                                // 11
                                    "#endif",                                            // 12
                                    "#if USE_LOGGING && FAR_DATA && UTIL_VERSION == 3",  // 13
                                    "void log(int level) {",                             // 14
                                    "    if (level > DEBUG_LEVEL) {",                    // 15
                                    "        write();",                                  // 16
                                    "    }",                                             // 17
                                    "}",                                                 // 18
                                    "#else",                                             // 19
                                    "void log(int) { }",                                 // 20
                                    "#endif",                                            // 21
                                    "#ifdef PREFIX_SEEN",                                // 22
                                    "int prefixed;",                                     // 23
                                    "#endif"}));                                         // 24

        Profile& settings = profile();
        EXPECT_TRUE(settings.setWorkingDirectory(dir.file("project")));
        // "include" is relative and means project/include, through the working directory set
        // above. main.cpp lies in project/src, so config.h is not beside it and has to be found
        // through this list.
        EXPECT_TRUE(settings.setIncludeDirectories("include;" + dir.file("system")));
        EXPECT_TRUE(settings.setProcessIncludedFiles(true));
        EXPECT_TRUE(settings.setProcessSystemIncludedFiles(true));
        EXPECT_TRUE(settings.setDoPreincludeFile(true));
        EXPECT_TRUE(settings.setPreincludeFile("prefix.h"));
        EXPECT_TRUE(settings.setUserDefines("DEBUG_LEVEL=2; FEATURE_X"));
        EXPECT_TRUE(settings.setUserUndefines("__DLL__"));
        EXPECT_TRUE(settings.setProcessBackgroundInitially(true));

        // The compiler system as its settings dialogs store it.
        const std::string configuration = dir.write("borland/TURBOC.CFG", "-ml\n-WD\n-DSTRICT\n-DVERSION=3\n");
        const std::string profileName = settings.profileName();
        // The predefines library finds the configuration file through these entries. Its options
        // all leave a trace: -ml gives __LARGE__ and so FAR_DATA, -WD gives __DLL__, -DSTRICT
        // leads to STRICT_UTIL in util.h, and -DVERSION=3 satisfies the test of UTIL_VERSION.
        EXPECT_TRUE(writePrivateProfileString("CompilerSystem", "SystemKind", "Borland C++ 3.1", profileName.c_str()));
        EXPECT_TRUE(writePrivateProfileString("CompilerSystem", "TCConfigurationFile", configuration.c_str(),
                                              profileName.c_str()));
    }

    // Has to stay ahead of configHome, whose initializer calls dir.file(): members are built in
    // the order of their declaration.
    testing::TempDir dir;
    testing::ScopedConfigHome configHome{dir.file("config")};
    testing::ScriptedUi ui;
    std::string main;
};

TEST_F(EndToEnd, AFullRunAndContextRunsOfItsIncludedFiles) {
    testing::RecordingDocument document;
    ASSERT_TRUE(document.openFile(main));
    ASSERT_TRUE(runFull(document, RunSettings::fromProfile(), libraryPredefines()));
    EXPECT_TRUE(ui.shownTexts().empty()) << ui.shownTexts().front();
    EXPECT_GT(ui.yields, 20) << "a run started in the background";

    EXPECT_EQ(lineStates(*document.sourceFile()), "II.II...I.I..IIIII....I.");
    EXPECT_EQ(document.sourceFile()->visibleCount(), 12);
    EXPECT_EQ(blockTexts(document.blocks()), (std::vector<std::string>{"4+8@0", "15+3@1", "14+5@0"}));
    const NestingCell* cells = nullptr;
    ASSERT_EQ(document.nestingCells(16, &cells), 2);
    EXPECT_EQ(cells[0].kind, NEST_INSIDE);
    EXPECT_EQ(cells[1].kind, NEST_INSIDE);

    const SYMBOL_TABLE& symbols = *document.symbols();
    EXPECT_EQ(symbols.options(), SYMBOL_TABLE::kPreincludeProcessed | SYMBOL_TABLE::kIncludedFilesProcessed |
                                     SYMBOL_TABLE::kSystemIncludedFilesProcessed);
    EXPECT_EQ(browseTexts(symbols),
              (std::vector<std::string>{
                  // system defines, with __DLL__ undefined by the user, user defines, the preinclude file
                  "[0-0]  __DLL__", "[0]  DEBUG_LEVEL", "[0]  FEATURE_X", "[0]  PREFIX_SEEN", "[0]  STRICT",
                  "[0]  VERSION", "[0]  _Windows", "[0]  __BCPLUSPLUS__", "[0]  __BORLANDC__", "[0]  __CDECL__",
                  "[0]  __DATE__", "[0]  __FILE__", "[0]  __LARGE__", "[0]  __LINE__", "[0]  __TCPLUSPLUS__",
                  "[0]  __TIME__", "[0]  __TURBOC__", "[0]  __cplusplus",
                  // config.h and util.h, included at line 1, and their include markers
                  "[1]  CONFIG_H", "[1]  STRICT_UTIL", "[1]  USE_LOGGING", "[1]  UTIL_VERSION", "[1]  ZZZZ>>>>",
                  "[1]  ZZZZ>>>>",
                  // platform.h at line 2
                  "[2]  FAR_DATA", "[2]  PLATFORM_H", "[2]  ZZZZ>>>>"}));

    // config.h opened from its include at line 1, as the browser opens it.
    const IncludeContext config = symbols.findIncludeAtLine(1);
    ASSERT_TRUE(config);
    EXPECT_EQ(std::string(config.path()), dir.file("project/include/config.h"));
    testing::RecordingDocument header;
    ASSERT_TRUE(header.openFile(config.path()));
    ASSERT_TRUE(runInContext(header, config));
    EXPECT_EQ(lineStates(*header.sourceFile()), ".I.I.I.") << "the guard is not yet defined where it was included";
    EXPECT_TRUE(header.symbols()->isCopyForIncludedFile());
    // Lines now count in the header itself: USE_LOGGING is at 4, while the full run listed it at
    // 1, the line of the include.
    EXPECT_EQ(header.symbols()->browseText(*header.symbols()->findInForce("USE_LOGGING", 7)), "[4]  USE_LOGGING");
    EXPECT_EQ(header.blocks()->blockCount(), 0);

    // util.h, two files deep: the context of the file in which one of its definitions was made.
    const IncludeContext util = symbols.includeContextOf(symbols.findInForce("UTIL_VERSION", 1)->definedAt, 0);
    ASSERT_TRUE(util);
    EXPECT_EQ(std::string(util.path()), dir.file("project/include/util.h"));
    testing::RecordingDocument deeper;
    ASSERT_TRUE(deeper.openFile(util.path()));
    ASSERT_TRUE(runInContext(deeper, util));
    EXPECT_EQ(lineStates(*deeper.sourceFile()), "I.I....") << "PLATFORM_H comes after the include";
    EXPECT_FALSE(deeper.symbols()->isDefined("TOO_LATE", 7));
    EXPECT_EQ(deeper.symbols()->browseText(*deeper.symbols()->findInForce("STRICT_UTIL", 7)), "[3]  STRICT_UTIL");
    EXPECT_TRUE(ui.shownTexts().empty());
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_EQ(ui.backgroundDepth, 0);
}

} // namespace
} // namespace znl
