// Windows-1252 text both ways: every byte comes back, a character without a byte is refused.
#include "platform/gui/qt_text.h"

#include <gtest/gtest.h>

namespace znl {
namespace {

TEST(Windows1252, EveryByteComesBackAndOnlyItsCharactersAreTaken) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    const QString shown = fromWindows1252(all);
    EXPECT_EQ(shown[0x80 - 1], QChar(0x20AC)) << "0x80 is the euro sign";
    EXPECT_EQ(shown[0x81 - 1], QChar(0x81)) << "an undefined byte keeps its C1 code point";
    EXPECT_EQ(toWindows1252(shown), all);
    EXPECT_EQ(toWindows1252(QString(QChar(0x03A9))), std::nullopt) << "no byte for omega";
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u20ACb")), std::string("a\x80" "b"));
}

} // namespace
} // namespace znl
