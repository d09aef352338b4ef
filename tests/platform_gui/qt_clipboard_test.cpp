// The Qt clipboard: what it puts on the application's clipboard, and its installation.
#include "platform/gui/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace znl {
namespace {

// Sends text through the free function `setClipboardText` or the `QtClipboard` object and reads it
// back from the application's clipboard. The free function works while a `QtClipboard` lives.
TEST(QtClipboard, PutsTheLinesOnTheApplicationsClipboard) {
    QtClipboard clipboard;
    ASSERT_TRUE(setClipboardText("int a;\n\tb = 1;\n"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("int a;\n\tb = 1;\n"));
    ASSERT_TRUE(setClipboardText(""));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST(QtClipboard, ReadsBytesAsWindows1252) {
    QtClipboard clipboard;
    // 0xE9 becomes é, 0x80 the euro sign, 0x93 and 0x94 the curly quotes; 0x81 has no character in
    // Windows-1252 and stays U+0081.
    ASSERT_TRUE(clipboard.setText("caf\xE9 \x80 \x93x\x94 \x81"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\u00E9 \u20AC \u201Cx\u201D \u0081"));
}

TEST(QtClipboard, IsInstalledWhileItLives) {
    {
        QtClipboard clipboard;
        EXPECT_TRUE(setClipboardText("x"));
    }
    // The refused call must also leave the clipboard alone, so the text is still "x".
    EXPECT_FALSE(setClipboardText("y")) << "no clipboard after the Qt one is gone";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("x"));
}

} // namespace
} // namespace znl
