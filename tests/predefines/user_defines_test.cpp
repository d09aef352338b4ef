// The "<user defined>" system: the user's define string as it stands.
#include "platform/core/message_boxes.h"
#include "tests/predefines/predefines_fixture.h"

namespace znl::testing {
namespace {

using UserDefinedSystem = PredefinesTest;

TEST_F(UserDefinedSystem, TheDefineStringIsTheUsersTextAsItStands) {
    setKey("SystemKind", "<user defined>");
    // With the system chosen but no text stored, the result is an empty string. A null result is
    // kept for no system or a refused text.
    EXPECT_EQ(defineString("main.cpp"), "") << "no text yet: an empty define string, not none";
    for (const char* text : {"DEBUG", "A;B=3; C = 0x10 ;;", "MSG=\"a;b\";Q"}) {
        setKey("UserDefines", text);
        EXPECT_EQ(defineString("main.cpp"), text);
    }
    // The longest text that is still accepted; one character more is refused in the next test.
    std::string longest(2047, 'A');
    setKey("UserDefines", longest.c_str());
    EXPECT_EQ(defineString("main.c"), longest);
}

TEST_F(UserDefinedSystem, ALongerTextIsRefusedWithItsMessageNeverCut) {
    setKey("SystemKind", "<user defined>");
    // Both texts have 2048 characters. The second would fit if its last entry were dropped, which
    // shows that the text is refused as a whole.
    for (const std::string& text : {std::string(2048, 'A'), std::string(2046, 'A') + ";B"}) {
        // Hides the fixture's recorder, so each pass sees only its own box.
        ScriptedUi ui;
        setKey("UserDefines", text.c_str());
        EXPECT_EQ(defineString("main.c"), std::nullopt);
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: The define string of <user defined> is longer "
                                                            "than 2047 characters. It is not used."});
    }
}

} // namespace
} // namespace znl::testing
