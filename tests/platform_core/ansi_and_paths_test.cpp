// Windows-1252 case mapping and the POSIX path helpers.
#include "platform/core/ansi.h"
#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace znl {
namespace {

// Checks the character and path helpers by feeding them fixed inputs and comparing exact results.
// The Ansi tests treat text as single Windows-1252 bytes and set the full case mapping apart from
// the ASCII-only name comparison. The Paths tests mostly work on plain strings, though some
// compare with the real file system: the working directory, /tmp and the directory of the test
// program.
TEST(Ansi, MapsAsciiAndWindows1252Letters) {
    // No single offset fits all pairs: 0xE0 and 0xC0 differ by 0x20, 0x9A and 0x8A by 0x10, and
    // 0xFF and 0x9F by 0x60. Each pair is checked in both directions.
    struct Case {
        unsigned lower, upper;
    } pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE0, 0xC0}, {0xFE, 0xDE}, {0x9A, 0x8A},
                 {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0xE9, 0xC9}};
    for (const auto& c : pairs) {
        EXPECT_EQ(ansiUpperChar(static_cast<unsigned char>(c.lower)), c.upper) << std::hex << c.lower;
        EXPECT_EQ(ansiLowerChar(static_cast<unsigned char>(c.upper)), c.lower) << std::hex << c.upper;
    }
    // Not letters, or letters without a partner: the signs × ÷, ß, µ and digits stay.
    for (unsigned c : {0xD7u, 0xF7u, 0xDFu, 0xB5u, unsigned('1'), unsigned('_')}) {
        EXPECT_EQ(ansiUpperChar(static_cast<unsigned char>(c)), c);
        EXPECT_EQ(ansiLowerChar(static_cast<unsigned char>(c)), c);
    }
}

TEST(Ansi, StringAndBufferFormsConvertInPlace) {
    char text[] = "Hello \xe9t\xe9";
    EXPECT_STREQ(AnsiUpper(text), "HELLO \xc9T\xc9");
    EXPECT_STREQ(AnsiLower(text), "hello \xe9t\xe9");
    char buffer[] = {'a', '\0', 'b'};
    // The buffer form goes by the given length and not by a terminator, so the 'b' behind the NUL
    // is converted too. It returns the number of bytes handled.
    EXPECT_EQ(AnsiUpperBuff(buffer, 3), 3u);
    EXPECT_EQ(buffer[0], 'A');
    EXPECT_EQ(buffer[2], 'B');
    char copy[16];
    // The conversion copies the byte 0xE9 unchanged.
    AnsiToOem("Caf\xe9", copy);
    EXPECT_STREQ(copy, "Caf\xe9");
}

TEST(Ansi, NamesCompareWithoutAsciiCaseOnly) {
    EXPECT_TRUE(equalsIgnoringAsciiCase("ZNLGrep", "znlgREP"));
    EXPECT_TRUE(equalsIgnoringAsciiCase("", ""));
    EXPECT_FALSE(equalsIgnoringAsciiCase("Zanola", "Zanola "));
    EXPECT_FALSE(equalsIgnoringAsciiCase("\xc9t\xe9", "\xe9t\xe9")) << "Windows-1252 letters are not ASCII";
    // '[' and '{' differ by 0x20 just as 'A' and 'a' do, so folding by that bit alone would
    // wrongly make them equal.
    EXPECT_FALSE(equalsIgnoringAsciiCase("[", "{")) << "only letters fold";
}

TEST(Paths, ProgramDirectoryHoldsTheRunningProgram) {
    const std::string directory = programDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_NE(directory.back(), '/');
    // Relies on the test executable being named platform_core_tests.
    EXPECT_TRUE(std::filesystem::exists(directory + "/platform_core_tests"));
}

TEST(Paths, FullPathResolvesWithoutTheFileExisting) {
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(fullPath("no/such/./file.c"), cwd + "/no/such/file.c");
    EXPECT_EQ(fullPath("/usr/../usr/include/nothing-here.h"), "/usr/include/nothing-here.h");
    // The trailing slash is dropped and symbolic links are resolved, which is why the expected
    // value comes from canonical() and is not written out.
    EXPECT_EQ(fullPath("/tmp/"), std::filesystem::canonical("/tmp").string());
    EXPECT_EQ(fullPath("/"), "/");
    // Overlong input gives an empty optional, not a shortened path.
    EXPECT_FALSE(fullPath(std::string(5000, 'a')).has_value()) << "longer than a path buffer";
}

TEST(Paths, FullPathKeepsCase) {
    EXPECT_EQ(fullPath("/Some/MixedCase/File.CPP"), "/Some/MixedCase/File.CPP");
}

TEST(Paths, PartsOfAPath) {
    // The extension starts at the last dot of the file name and keeps that dot, so archive.tar.gz
    // gives ".gz". A dot in a directory name does not count, as /src.d/README shows. The directory
    // keeps its trailing slash, so the three parts joined give the path again.
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/src/main.cpp", "/src/", "main", ".cpp"},
        {"/src/archive.tar.gz", "/src/", "archive.tar", ".gz"},
        {"/src/Makefile", "/src/", "Makefile", ""},
        {"/src.d/README", "/src.d/", "README", ""},
        {"plain.h", "", "plain", ".h"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(directoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(namePart(c.path), c.name) << c.path;
        EXPECT_EQ(extensionPart(c.path), c.extension) << c.path;
    }
}

TEST(Paths, DisplayNameShortensLongPaths) {
    const std::string path40 = "/home/user/projects/zanola/src/window.cc";
    ASSERT_EQ(path40.size(), 40u);
    const std::string shown = displayName(path40);
    EXPECT_EQ(shown.size(), 31u);
    // The 31 characters are the first 10, the 5 of " ... " and the last 16.
    EXPECT_EQ(shown, "/home/user ... la/src/window.cc");
    // A name of 32 characters is still shown whole.
    EXPECT_EQ(displayName(std::string(32, 'x')), std::string(32, 'x'));
}

TEST(Paths, SeparatorsAndJoining) {
    std::string p = "/usr";
    appendSeparator(p);
    EXPECT_EQ(p, "/usr/");
    appendSeparator(p);
    EXPECT_EQ(p, "/usr/");
    std::string empty;
    appendSeparator(empty);
    // An empty path stays empty; adding a separator would turn it into the root directory.
    EXPECT_EQ(empty, "");
    dropTrailingSeparator(p);
    EXPECT_EQ(p, "/usr");
    std::string root = "/";
    dropTrailingSeparator(root);
    // The root keeps its slash, since without it the path would be empty.
    EXPECT_EQ(root, "/");
    EXPECT_EQ(joinPath("/usr/include", "stdio.h"), "/usr/include/stdio.h");
    EXPECT_EQ(joinPath("/usr/include/", "sys/types.h"), "/usr/include/sys/types.h");
}

} // namespace
} // namespace znl
