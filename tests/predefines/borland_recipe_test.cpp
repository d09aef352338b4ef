// The Borland recipe: the options of a configuration file, in the order the compiler predefines them.
#include "tests/predefines/predefines_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace znl::testing {
namespace {

// Checks the define string built from a Borland configuration file, as one text of entries joined
// by ';'. A test sets the system kind and the file's path as keys, calls `defineString` with a
// source name, and compares the whole result, so a wrong order fails as surely as a missing entry.
// Notes and errors are read from the fixture's recording Ui. The constants hold the runs of
// entries that many expected strings share; the version entries differ between 3.0 and 3.1.
constexpr const char* kFixed = "__DATE__;__FILE__;__LINE__;__TIME__";
constexpr const char* kVersion30 = "__BCPLUSPLUS__=0x300;__BORLANDC__=0x400;__TCPLUSPLUS__=0x300;__TURBOC__=0x400";
constexpr const char* kVersion31 = "__BCPLUSPLUS__=0x310;__BORLANDC__=0x410;__TCPLUSPLUS__=0x310;__TURBOC__=0x410";

// Joins the parts with ';' and none at either end: "A\n" and "B" give "A\n;B". A part may itself
// hold several entries, as `kFixed` does.
std::string entries(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ";") + part;
    return text;
}

class BorlandRecipe : public PredefinesTest {
protected:
    /// Chooses `system` with a configuration file of `content`, at a path whose case must be kept.
    std::string useConfiguration(const char* system, std::string_view content) {
        setKey("SystemKind", system);
        const std::string path = temp.write("Proj/TURBOC.CFG", content);
        setKey("TCConfigurationFile", path.c_str());
        return path;
    }
};

// The order of the result does not follow the file: -D texts come first, then the fixed entries,
// `__cplusplus`, `__STDC__`, the calling convention, `_Windows`, `__DLL__`, the memory model and
// the version. So "-ml", "-WD", "-DSTRICT" still begins with STRICT.
TEST_F(BorlandRecipe, OptionsGiveTheirEntriesInTheCompilersOrder) {
    const struct {
        const char* name;
        const char* system;
        const char* configuration;
        // The extension decides on `__cplusplus`, whatever its case: MAIN.CPP and x.Cpp get it,
        // x.c does not.
        const char* source;
        // A -D text is taken verbatim with its line feed: a bare "-D" gives "\n", a last line
        // without a line end gives none, and a ';' inside the text is kept.
        std::string expected;
    } cases[] = {
        {"no options, C", "Borland C++ 3.1", "", "main.c", entries({kFixed, "__CDECL__=1", "__SMALL__", kVersion31})},
        {"large Windows DLL in C++", "Borland C++ 3.1", "-ml\n-WD\n-DSTRICT\n", "MAIN.CPP",
         entries({"STRICT\n", kFixed, "__cplusplus=1", "__CDECL__=1", "_Windows", "__DLL__=1", "__LARGE__", kVersion31})},
        {"ANSI, Pascal, Windows", "Borland C++ 3.0", "-A\n-p\n-W\n", "x.Cpp",
         entries({kFixed, "__cplusplus=1", "__STDC__=1", "__PASCAL__=1", "_Windows", "__SMALL__", kVersion30})},
        {"a Windows kind other than DLL", "Borland C++ 3.0", "-WS\n", "x.c",
         entries({kFixed, "__CDECL__=1", "_Windows", "__SMALL__", kVersion30})},
        {"DLL after plain Windows", "Borland C++ 3.0", "-W\n-WD\n", "x.c",
         entries({kFixed, "__CDECL__=1", "_Windows", "__DLL__=1", "__SMALL__", kVersion30})},
        {"medium", "Borland C++ 3.0", "-mm\n", "x.c", entries({kFixed, "__CDECL__=1", "__MEDIUM__", kVersion30})},
        {"compact", "Borland C++ 3.0", "-mc\n", "x.c", entries({kFixed, "__CDECL__=1", "__COMPACT__", kVersion30})},
        {"huge leaves small", "Borland C++ 3.0", "-mh\n", "x.c", entries({kFixed, "__CDECL__=1", "__SMALL__", kVersion30})},
        {"huge leaves the model before it", "Borland C++ 3.0", "-ml\n-mh\n-m\n", "x.c",
         entries({kFixed, "__CDECL__=1", "__LARGE__", kVersion30})},
        {"the last model counts", "Borland C++ 3.0", "-ml\n-ms\n", "x.c",
         entries({kFixed, "__CDECL__=1", "__SMALL__", kVersion30})},
        {"only a '-' in the first column begins an option", "Borland C++ 3.0", " -ml\n\t-A\nx -p\n--W\n-a\n-P\n-\n",
         "x.c", entries({kFixed, "__CDECL__=1", "__SMALL__", kVersion30})},
        {"-D texts in file order with their line ends, CRLF read as LF", "Borland C++ 3.1",
         "-DA=1\r\n-v\n-DB\n-D\n-D C = 2;D", "x.c",
         entries({"A=1\n", "B\n", "\n", " C = 2;D", kFixed, "__CDECL__=1", "__SMALL__", kVersion31})},
    };
    for (const auto& c : cases) {
        useConfiguration(c.system, c.configuration);
        EXPECT_EQ(defineString(c.source), c.expected) << c.name;
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(BorlandRecipe, AConfigurationFileThatCannotBeReadGivesANoteAndTheFixedEntries) {
    setKey("SystemKind", "Borland C++ 3.1");
    // A directory opens under a name like any file but cannot be read as one, so it must count as
    // not found.
    std::filesystem::create_directory(temp.file("a.cfg"));
    const std::string fifo = temp.file("fifo.cfg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // What remains without a configuration: the small model and C calling convention, and
    // `__cplusplus` from the source name, which does not depend on the file.
    const std::string noDefines = entries({kFixed, "__cplusplus=1", "__CDECL__=1", "__SMALL__", kVersion31});
    // A FIFO without a writer would block a reader that opened it for good.
    for (const std::string& path : {temp.file("missing.cfg"), temp.file("a.cfg"), fifo, std::string()}) {
        setKey("TCConfigurationFile", path.c_str());
        EXPECT_EQ(defineString("main.cpp"), noDefines) << path;
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Note: TC Configuration file " + path + " not found."});
        // Empties the record, so that each path is checked against its own single note.
        ui.takeBoxes();
    }
}

TEST_F(BorlandRecipe, ARelativePathIsReadFromTheCurrentDirectoryAsItStands) {
    useConfiguration("Borland C++ 3.1", "-DFROM_PROJ\n");
    // Replaces the absolute path set by `useConfiguration` with one that resolves only from the
    // temporary directory.
    setKey("TCConfigurationFile", "Proj/TURBOC.CFG");
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    const auto defines = defineString("main.c");
    // The current directory belongs to the whole process, so it is put back before the result is
    // checked.
    std::filesystem::current_path(saved);
    EXPECT_EQ(defines, entries({"FROM_PROJ\n", kFixed, "__CDECL__=1", "__SMALL__", kVersion31}));

    setKey("TCConfigurationFile", "proj/turboc.cfg");
    std::filesystem::current_path(temp.path());
    // The result is not needed here; the call is made for the note it leaves.
    defineString("main.c");
    std::filesystem::current_path(saved);
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Note: TC Configuration file proj/turboc.cfg not found."})
        << "paths keep their case";
}

TEST_F(BorlandRecipe, LongLinesAreReadWhole) {
    const std::string define(700, 'L');
    // The -ml after the long line shows that reading goes on at the right place: the model must
    // come out as `__LARGE__`.
    useConfiguration("Borland C++ 3.1", "-D" + define + "\n-ml\n");
    EXPECT_EQ(defineString("x.c"), entries({define + "\n", kFixed, "__CDECL__=1", "__LARGE__", kVersion31}));
}

TEST_F(BorlandRecipe, ADefineStringLongerThanTheBufferIsRefusedWithItsMessage) {
    // The define with its line feed, then 137 characters of fixed, model and version entries.
    const std::string longest(1910, 'X');
    // The 1910 characters and their line feed make 1911. The rest, each with its ';' in front,
    // adds 36 fixed, 12 for `__CDECL__=1`, 10 for `__SMALL__` and 78 for the version, 136 in all,
    // which gives exactly 2047.
    useConfiguration("Borland C++ 3.1", "-D" + longest + "\n-ms\n");
    const auto defines = defineString("x.c");
    ASSERT_TRUE(defines);
    EXPECT_EQ(defines->size(), 2047u);
    EXPECT_TRUE(ui.shownTexts().empty());

    // One more character makes 2048, and the whole string is refused with an error.
    useConfiguration("Borland C++ 3.1", "-D" + longest + "X\n-ms\n");
    EXPECT_EQ(defineString("x.c"), std::nullopt) << "never cut, never an entry left out";
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: The define string of Borland C++ 3.1 is longer "
                                                        "than 2047 characters. It is not used."});
}

} // namespace
} // namespace znl::testing
