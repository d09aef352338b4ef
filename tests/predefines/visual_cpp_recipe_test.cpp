// The Visual C++ recipe: the CFLAGS_ lines of a make file, the /D forms, quotes, debug and release.
#include "tests/predefines/predefines_fixture.h"

namespace znl::testing {
namespace {

// The entries that end every Visual C++ define string in these tests, even when the make file is
// missing or gives nothing.
constexpr const char* kTail = "_MSC_VER=800;MSDOS;_MSDOS";

class VisualCppRecipe : public PredefinesTest {
protected:
    /// Chooses Visual C++ with a make file of `content`; `debugKey` null leaves "MSVCDebugVersion" absent.
    std::string useMakeFile(std::string_view content, const char* debugKey) {
        // Each call writes the same file and the same keys again, so a test can call it once per
        // case. The last call stays in force after a loop. The path is returned because the notes
        // name it.
        setKey("SystemKind", "MS Visual C++ 1.5");
        const std::string path = temp.write("Proj/HELLO.MAK", content);
        setKey("MSVCMakeFile", path.c_str());
        setKey("MSVCDebugVersion", debugKey);
        return path;
    }
};

std::string release(std::string_view flags) { return "CFLAGS_R_WEXE = " + std::string(flags) + "\n"; }

TEST_F(VisualCppRecipe, FlagsGiveTheirEntriesInTheOrderTheyStand) {
    // What fails in one option decides what happens to the rest of the line. In /D "N" ="3" the
    // space ends the option, so N is defined without a value; in /D "G"=7 the unquoted value drops
    // G altogether, yet the /J after it still counts. A missing closing quote is different: it
    // swallows the rest, so /D "H"="x /J gives nothing, not even _CHAR_UNSIGNED. Repeated entries
    // are not merged, as the four _WINDOWS show.
    const struct {
        const char* name;
        std::string flags;
        const char* expected; ///< before the fixed tail
    } cases[] = {
        {"models, Windows, quoted macro", R"(/AM /GA /D "NDEBUG")", "M_I86MM;_M_I86MM;_WINDOWS;NDEBUG"},
        {"every model letter", "/AT /AS /AC /AL /AH /AX /A", "M_I86TM;_M_I86TM;M_I86SM;_M_I86SM;M_I86CM;_M_I86CM;"
                                                            "M_I86LM;_M_I86LM;M_I86HM;_M_I86HM"},
        {"Windows kinds", "/GA /Gw /GW /GD /G2 /Gs /G", "_WINDOWS;_WINDOWS;_WINDOWS;_WINDOWS;_WINDLL"},
        {"the one-letter options", "/J /MD /Mq /ML /Oq /Ox /Za /Ze", "_CHAR_UNSIGNED;_DLL;_WINDOWS;_PCODE;__STDC__=1"},
        {"options run together", "/AL/J/GA", "M_I86LM;_M_I86LM;_CHAR_UNSIGNED;_WINDOWS"},
        {"a '/' inside quotes begins no option", R"(/Fo"out/dir" /J)", "_CHAR_UNSIGNED"},
        {"quotes stay open to the end", R"(/Fo"out /J /GA)", ""},
        {"names and values", R"(/D "A" /D"B" /D   "C"="3" /D "E=5" /D "S"="two words")", "A;B;C=3;E=5;S=two words"},
        {"a value must be quoted right after the '='", R"(/D "N" ="3" /D "G"=7 /J)", "N;_CHAR_UNSIGNED"},
        {"no entry for an unquoted name", "/D NDEBUG /DSTRICT /J", "_CHAR_UNSIGNED"},
        {"only spaces before the name", "/D\t\"T\" /J", "_CHAR_UNSIGNED"},
        {"a missing closing quote of the value", R"(/D "H"="x /J)", ""},
        {"a missing closing quote of the name", R"(/D "H /J)", ""},
        {"after a failed /D the quotes count again", R"(/D "G"=7 /D "K")", "K"},
        {"other options", "/nologo /W3 /Zi /Od /FR /Fd\"HELLO.PDB\"", ""},
    };
    for (const auto& c : cases) {
        useMakeFile(release(c.flags), "F");
        // An empty expectation means the tail alone; joining it without this test would put a ';'
        // in front.
        const std::string expected = *c.expected ? std::string(c.expected) + ";" + kTail : kTail;
        EXPECT_EQ(defineString("hello.c"), expected) << c.name << ": " << c.flags;
    }
    // Even the rows that yield no entry show no note, because a flags line of the wanted kind was
    // found.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(VisualCppRecipe, TheDebugOrReleaseLinesCountByMSVCDebugVersion) {
    // Holds two debug lines with a release line between them, so the debug result has to collect
    // from both: _DEBUG from the first and _CHAR_UNSIGNED from the last. The release line ends in
    // CRLF, and the carriage return must not disturb its entries.
    const std::string makeFile = "# Microsoft Visual C++ generated build script\n"
                                 "PROJ = HELLO\n"
                                 "CFLAGS_D_WEXE = /nologo /AM /D \"_DEBUG\"\n"
                                 "CFLAGS_R_WEXE = /nologo /AL /D \"NDEBUG\"\r\n"
                                 "CFLAGS_D_DEXE = /J\n";
    const struct {
        const char* debugKey;
        const char* expected;
    } cases[] = {
        {nullptr, "M_I86MM;_M_I86MM;_DEBUG;_CHAR_UNSIGNED"},
        {"T", "M_I86MM;_M_I86MM;_DEBUG;_CHAR_UNSIGNED"},
        {"F", "M_I86LM;_M_I86LM;NDEBUG"},
        {"t", "M_I86LM;_M_I86LM;NDEBUG"},
    };
    for (const auto& c : cases) {
        useMakeFile(makeFile, c.debugKey);
        EXPECT_EQ(defineString("hello.c"), std::string(c.expected) + ";" + kTail) << (c.debugKey ? c.debugKey : "absent");
    }
    // The loop left "t" stored, so the release line still applies. The upper-case extension counts
    // as C++, and __cplusplus goes between the make file's entries and the tail.
    EXPECT_EQ(defineString("HELLO.CPP"), std::string("M_I86LM;_M_I86LM;NDEBUG;__cplusplus;") + kTail);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(VisualCppRecipe, ReadingStopsAtAFlagsLineOfAnotherKindOrWithoutEquals) {
    // In the first two rows the line after the stop holds /Za, so an __STDC__=1 in the result
    // would show that reading went on. The prefix has to start the line and match in case. Only
    // the first '=' splits the line, so the one inside "A"="1" stays part of the flags.
    const struct {
        const char* name;
        const char* makeFile;
        const char* expected; ///< before the fixed tail
    } cases[] = {
        {"another kind", "CFLAGS_D_WEXE = /J\nCFLAGS_X_WEXE = /GA\nCFLAGS_D_WEXE = /Za\n", "_CHAR_UNSIGNED"},
        {"no '='", "CFLAGS_D_WEXE = /J\nCFLAGS_D_WEXE /GA\nCFLAGS_D_WEXE = /Za\n", "_CHAR_UNSIGNED"},
        {"a release line without '=' is only passed over", "CFLAGS_R_WEXE /GA\nCFLAGS_D_WEXE = /J\n", "_CHAR_UNSIGNED"},
        {"only lines that begin with CFLAGS_",
         " CFLAGS_D_WEXE = /GA\nCFLAGS = /Za\nLFLAGS_D_WEXE = /MD\ncflags_d_wexe = /Oq\nCFLAGS_D_WEXE = /J\n",
         "_CHAR_UNSIGNED"},
        {"the flags after the first '='", "CFLAGS_D_WEXE = /D \"A\"=\"1\" /J\n", "A=1;_CHAR_UNSIGNED"},
    };
    for (const auto& c : cases) {
        useMakeFile(c.makeFile, "T");
        EXPECT_EQ(defineString("hello.c"), std::string(c.expected) + ";" + kTail) << c.name;
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(VisualCppRecipe, AMakeFileWithoutAUsedLineIsNotRecognized) {
    // In the second row CFLAGS_WEXE stops the reading before the debug line is reached, so its /GA
    // gives no entry and the file counts as not recognized.
    const struct {
        const char* name;
        const char* makeFile;
    } cases[] = {
        {"only release lines in debug mode", "CFLAGS_R_WEXE = /J\nCFLAGS_R_DEXE = /GA\n"},
        {"another kind first", "CFLAGS_WEXE = /J\nCFLAGS_D_WEXE = /GA\n"},
        {"no flags lines", "PROJ = HELLO\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const std::string path = useMakeFile(c.makeFile, "T");
        // The note does not cancel the result: the entries that do not depend on the make file are
        // still returned.
        EXPECT_EQ(defineString("hello.cpp"), std::string("__cplusplus;") + kTail) << c.name;
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Note: MSVC Make file " + path + " not recognized."})
            << c.name;
        // Empties the record, so the next case is compared with its own note only.
        ui.takeBoxes();
    }
}

TEST_F(VisualCppRecipe, AMakeFileThatCannotBeOpenedGivesANoteAndTheFixedEntries) {
    setKey("SystemKind", "MS Visual C++ 1.5");
    const std::string path = temp.file("Missing.MAK");
    setKey("MSVCMakeFile", path.c_str());
    // A file that cannot be opened has its own wording, "not found", which keeps it apart from a
    // file that was read without finding a usable line.
    EXPECT_EQ(defineString("hello.c"), kTail);
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Note: MSVC Make file " + path + " not found."});
}

TEST_F(VisualCppRecipe, LongFlagsLinesAreReadWhole) {
    // The line is 924 characters long, with 600 spaces before the first option and the quoted name
    // at its very end. Reading it in shorter pieces without joining them would lose or cut that
    // name.
    useMakeFile(release(std::string(600, ' ') + "/J /D \"" + std::string(300, 'N') + "\""), "F");
    EXPECT_EQ(defineString("hello.c"), "_CHAR_UNSIGNED;" + std::string(300, 'N') + ";" + kTail);
}

} // namespace
} // namespace znl::testing
