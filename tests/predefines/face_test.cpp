// The exported face: version check, the chosen system's name, the one result buffer, and the
// profile it reads.
#include "predefines/predefines.h"
#include "tests/predefines/predefines_fixture.h"

#include <cstring>

namespace znl::testing {
namespace {

TEST(PredefinesVersion, TheLibraryIs0x0210AndRefusesOtherClients) {
    EXPECT_EQ(ZNLDEFGETVERSION(), 0x0210u);
    // A null refusal means that the client may use the library. A client number above 0x0210 makes
    // the library the older side, and one below it, including 0, makes it the newer side.
    const struct {
        std::uint32_t client;
        const char* refusal;
    } cases[] = {
        {0x0210, nullptr},
        {0x0211, "ZNLDEF DLL older than expected!"},
        {0x0300, "ZNLDEF DLL older than expected!"},
        {0x020F, "ZNLDEF DLL newer than expected!"},
        {0, "ZNLDEF DLL newer than expected!"},
    };
    for (const auto& c : cases) {
        // The result is either null or a text, so the two cases need different checks:
        // EXPECT_STREQ compares the characters, EXPECT_EQ the pointer itself.
        const char* refusal = ZNLDEFCHECKCOMPATIBILITY(c.client);
        if (c.refusal)
            EXPECT_STREQ(refusal, c.refusal) << c.client;
        else
            EXPECT_EQ(refusal, nullptr) << c.client;
    }
}

using PredefinesFace = PredefinesTest;

TEST_F(PredefinesFace, WithoutTheSectionThereIsNoSystemAndNoDefineString) {
    EXPECT_EQ(defineString("main.c"), std::nullopt) << "no profile file yet";
    // From here the profile exists but has no CompilerSystem section, which must give the same
    // answer as no file at all.
    temp.write("config/zanola/zanola.ini", "[GENERAL]\nSignature=Zanola\n");
    EXPECT_EQ(defineString("main.cpp"), std::nullopt);
    EXPECT_STREQ(ZNLCREATESYSTEMNAME(kProfile), "<no compiler system>");
    ZNLFREESYSTEMNAME();
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PredefinesFace, TheSystemIsTheOneWhoseNameSystemKindHoldsExactly) {
    // The comparison is exact and case-sensitive. A name in other case, an unknown version, a
    // known name with more text behind it and an empty value all count as no system, not as an
    // error.
    const struct {
        const char* stored;
        const char* name;
    } cases[] = {
        {"<no compiler system>", "<no compiler system>"},
        {"<user defined>", "<user defined>"},
        {"Borland C++ 3.0", "Borland C++ 3.0"},
        {"Borland C++ 3.1", "Borland C++ 3.1"},
        {"MS Visual C++ 1.5", "MS Visual C++ 1.5"},
        {"\"MS Visual C++ 1.5\"", "MS Visual C++ 1.5"}, // a profile value loses one pair of quotes
        {"borland c++ 3.1", "<no compiler system>"},
        {"Borland C++ 4.0", "<no compiler system>"},
        {"Borland C++ 3.1 and more than twenty-five characters", "<no compiler system>"},
        {"", "<no compiler system>"},
    };
    for (const auto& c : cases) {
        setKey("SystemKind", c.stored);
        EXPECT_STREQ(ZNLCREATESYSTEMNAME(kProfile), c.name) << c.stored;
        ZNLFREESYSTEMNAME();
        // strcmp is needed because == would compare the addresses of the two literals. Where no
        // system is chosen, the define string has to be absent as well.
        if (std::strcmp(c.name, "<no compiler system>") == 0) {
            EXPECT_EQ(defineString("main.c"), std::nullopt) << c.stored;
        }
    }
}

TEST_F(PredefinesFace, NoSystemHasAnUndefineString) {
    for (const char* system : {"<no compiler system>", "<user defined>", "Borland C++ 3.1", "MS Visual C++ 1.5"}) {
        setKey("SystemKind", system);
        // The result is null and not an empty string, and the matching free call is made even
        // then.
        EXPECT_EQ(ZNLCREATEUNDEFINESTRING(kProfile), nullptr) << system;
        ZNLFREEUNDEFINESTRING();
    }
}

TEST_F(PredefinesFace, EveryTextLivesInTheOneResultBufferUntilTheNextCreateCall) {
    setKey("SystemKind", "<user defined>");
    setKey("UserDefines", "DEBUG;LEVEL=2");
    const char* name = ZNLCREATESYSTEMNAME(kProfile);
    EXPECT_STREQ(name, "<user defined>");
    ZNLFREESYSTEMNAME();
    const char* defines = ZNLCREATEDEFINESTRING(kProfile, "main.c");
    // Compares the two addresses, not the texts. The first pointer stays readable after its free
    // call, but it now shows the define string, so a client that needs both texts must copy the
    // first before asking for the second.
    EXPECT_EQ(defines, name);
    EXPECT_STREQ(name, "DEBUG;LEVEL=2") << "the name was overwritten: clients copy what they keep";
    ZNLFREEDEFINESTRING();
}

TEST_F(PredefinesFace, NullArgumentsReadNoProfile) {
    EXPECT_STREQ(ZNLCREATESYSTEMNAME(nullptr), "<no compiler system>");
    EXPECT_EQ(ZNLCREATEDEFINESTRING(nullptr, nullptr), nullptr);
    setKey("SystemKind", "Borland C++ 3.0");
    setKey("TCConfigurationFile", temp.write("TURBOC.CFG", "-DX\n").c_str());
    // The profile is read here and only the source name is null, so the list has no __cplusplus
    // entry. The line end after -DX stays in its entry, which is why a newline stands before the
    // first ';'.
    EXPECT_EQ(defineString(nullptr), "X\n;__DATE__;__FILE__;__LINE__;__TIME__;__CDECL__=1;__SMALL__;"
                                     "__BCPLUSPLUS__=0x300;__BORLANDC__=0x400;__TCPLUSPLUS__=0x300;__TURBOC__=0x400")
        << "no source file: not C++";
}

} // namespace
} // namespace znl::testing
