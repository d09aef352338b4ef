// The "<user defined>" system: the user's define string as it stands.
#include "platform/core/message_boxes.h"
#include "tests/predefines/predefines_fixture.h"

namespace znl::testing {
namespace {

using UserDefinedSystem = PredefinesTest;

TEST_F(UserDefinedSystem, TheDefineStringIsTheUsersTextAsItStands) {
    setKey("SystemKind", "<user defined>");
    EXPECT_EQ(defineString("main.cpp"), "") << "no text yet: an empty define string, not none";
    for (const char* text : {"DEBUG", "A;B=3; C = 0x10 ;;", "MSG=\"a;b\";Q"}) {
        setKey("UserDefines", text);
        EXPECT_EQ(defineString("main.cpp"), text);
    }
    std::string longest(2047, 'A');
    setKey("UserDefines", longest.c_str());
    EXPECT_EQ(defineString("main.c"), longest);
}

TEST_F(UserDefinedSystem, ALongerTextLosesTheEntriesThatDoNotFitNeverPartOfOne) {
    // 210 entries of 9 characters: 204 of them with their separators make 2039 characters, 205 make 2049.
    std::string text;
    std::string fitting;
    for (int i = 0; i < 210; ++i) {
        const std::string entry = format("ENTRY_%03d", i);
        text += (i ? ";" : "") + entry;
        if (i < 204)
            fitting += (i ? ";" : "") + entry;
    }
    setKey("SystemKind", "<user defined>");
    setKey("UserDefines", text.c_str());
    EXPECT_EQ(defineString("main.c"), fitting);

    setKey("UserDefines", std::string(2048, 'A').c_str());
    EXPECT_EQ(defineString("main.c"), "") << "one entry too long for the buffer is left out whole";
}

} // namespace
} // namespace znl::testing
