// Every key of the profile: its section, name, default, stored form, limit and range.
#include "tests/settings/profile_fixture.h"

#include <string>

namespace znl {
namespace {

using testing::ProfileTest;

// Checks the profile against tables that pair a section and key with a getter, a setter and the
// expected default or limit. The loops read a key before it exists, set it, compare the raw text
// in the file and read it back, so a getter and setter that share the same wrong key are caught
// too. Further cases write raw text past the setters, as a person editing the file would, and fix
// what the getters make of it. The fixture gives each test its own fresh directory, so the
// defaults are read from a profile without these keys.
struct BoolRow {
    const char* section;
    const char* key;
    bool (Profile::*get)() const;
    bool (Profile::*set)(bool);
    // Expected while the key is missing. The test writes the opposite, so the value read back
    // cannot be the default by chance.
    bool fallback;
};

// The key is the exact name in the file and may differ from the method's: 1Up is reached through
// oneUp. A new switch of the profile needs a row here to have its default and key checked.
const BoolRow kBoolRows[] = {
    {"GENERAL", "RegularExpressionSearch", &Profile::regularExpressionSearch, &Profile::setRegularExpressionSearch, true},
    {"GENERAL", "CaseSensitiveSearch", &Profile::caseSensitiveSearch, &Profile::setCaseSensitiveSearch, true},
    {"GENERAL", "ShortestMatchSearch", &Profile::shortestMatchSearch, &Profile::setShortestMatchSearch, false},
    {"GENERAL", "SearchVisibleOnly", &Profile::searchVisibleOnly, &Profile::setSearchVisibleOnly, false},
    {"GENERAL", "ProcessBackgroundInitially", &Profile::processBackgroundInitially, &Profile::setProcessBackgroundInitially, true},
    {"GENERAL", "DeleteSymbolListBeforeProcess", &Profile::deleteSymbolListBeforeProcess, &Profile::setDeleteSymbolListBeforeProcess, false},
    {"GENERAL", "DeleteSymbolListAfterProcess", &Profile::deleteSymbolListAfterProcess, &Profile::setDeleteSymbolListAfterProcess, false},
    {"GENERAL", "AllowEdit", &Profile::allowEdit, &Profile::setAllowEdit, true},
    {"GENERAL", "AutoFillBrowseListBox", &Profile::autoFillBrowseListBox, &Profile::setAutoFillBrowseListBox, true},
    {"GENERAL", "OpenWithNewWindow", &Profile::openWithNewWindow, &Profile::setOpenWithNewWindow, false},
    {"VIEW", "ShowSearchBar", &Profile::showSearchBar, &Profile::setShowSearchBar, true},
    {"VIEW", "ShowToolBar", &Profile::showToolBar, &Profile::setShowToolBar, true},
    {"VIEW", "ShowLineNumberings", &Profile::showLineNumberings, &Profile::setShowLineNumberings, true},
    {"VIEW", "ShowBlockNestings", &Profile::showBlockNestings, &Profile::setShowBlockNestings, true},
    {"VIEW", "ShowFileListBar", &Profile::showFileListBar, &Profile::setShowFileListBar, true},
    {"VIEW", "ShowTabs", &Profile::showTabs, &Profile::setShowTabs, true},
    {"VIEW", "ShowComplete", &Profile::showComplete, &Profile::setShowComplete, true},
    {"PROCESS", "ProcessIncludedFiles", &Profile::processIncludedFiles, &Profile::setProcessIncludedFiles, false},
    {"PROCESS", "ProcessSystemIncludedFiles", &Profile::processSystemIncludedFiles, &Profile::setProcessSystemIncludedFiles, false},
    {"PROCESS", "DoPreincludeFile", &Profile::doPreincludeFile, &Profile::setDoPreincludeFile, false},
    {"FONT", "FontDataSet", &Profile::fontDataSet, &Profile::setFontDataSet, false},
    {"COLOR", "UseBackgroundColors", &Profile::useBackgroundColors, &Profile::setUseBackgroundColors, false},
    {"PRINT", "BlackAndWhitePrinting", &Profile::blackAndWhitePrinting, &Profile::setBlackAndWhitePrinting, true},
    {"PRINT", "StrikeoutHiddenLines", &Profile::strikeoutHiddenLines, &Profile::setStrikeoutHiddenLines, false},
    {"PRINT", "1Up", &Profile::oneUp, &Profile::setOneUp, true},
    {"PRINT", "2Up", &Profile::twoUp, &Profile::setTwoUp, false},
    {"PRINT", "4Up", &Profile::fourUp, &Profile::setFourUp, false},
    {"PRINT", "Confirm", &Profile::confirm, &Profile::setConfirm, false},
    {"PRINT", "DefaultWidth", &Profile::defaultWidth, &Profile::setDefaultWidth, true},
    {"GENERAL", "PreprocessOnOpen", &Profile::preprocessOnOpen, &Profile::setPreprocessOnOpen, true},
    {"GENERAL", "NotFoundBox", &Profile::notFoundBox, &Profile::setNotFoundBox, false},
};

TEST_F(ProfileTest, BooleansAreTOrF) {
    for (const BoolRow& row : kBoolRows) {
        SCOPED_TRACE(row.key);
        // The inner parentheses are needed, because a call binds tighter than .* does.
        EXPECT_EQ((profile.*row.get)(), row.fallback);
        ASSERT_TRUE((profile.*row.set)(!row.fallback));
        // A switch that is on by default has just been turned off and so must be stored as F, and
        // the other way round.
        EXPECT_EQ(stored(row.section, row.key), row.fallback ? "F" : "T");
        EXPECT_EQ((profile.*row.get)(), !row.fallback);
    }
    // T and F are written; what people and other tools write by hand means what it says.
    struct Case {
        const char* text;
        bool on;
    };
    // Upper and lower case count the same, and the whole word is compared: on is true, but only is
    // false although it begins with on. ShowToolBar is on by default, so the empty text and 2 show
    // that unknown text reads as off and does not fall back to the default.
    for (const Case& c : {Case{"T", true}, Case{"True", true}, Case{"true", true}, Case{"t", true}, Case{"1", true},
                          Case{"yes", true}, Case{"Y", true}, Case{"on", true}, Case{"ON", true}, Case{"F", false},
                          Case{"false", false}, Case{"0", false}, Case{"no", false}, Case{"off", false},
                          Case{"", false}, Case{"2", false}, Case{"only", false}}) {
        store("VIEW", "ShowToolBar", c.text);
        EXPECT_EQ(profile.showToolBar(), c.on) << '"' << c.text << '"';
    }
    // The last case left the word only in the file, so the T found there comes from the setter.
    ASSERT_TRUE(profile.setShowToolBar(true));
    EXPECT_EQ(stored("VIEW", "ShowToolBar"), "T") << "written as T, whatever was read";
}

struct IntRow {
    const char* section;
    const char* key;
    int (Profile::*get)() const;
    bool (Profile::*set)(int);
    int fallback;
    int accepted; ///< a value in range, not the default
};

// The negative values for ScreenX and FontHeight check that a sign survives writing and reading.
// 3840 for SymbolHashTableSize and 20 for NewTabSize are large values that must still be accepted;
// 3841 is refused for the former in the range test.
const IntRow kIntRows[] = {
    {"GENERAL", "VersionNumber", &Profile::versionNumber, &Profile::setVersionNumber, 0, 528},
    {"GENERAL", "ScreenX", &Profile::screenX, &Profile::setScreenX, 0, -12},
    {"GENERAL", "ScreenY", &Profile::screenY, &Profile::setScreenY, 0, 30},
    {"GENERAL", "ScreenWidth", &Profile::screenWidth, &Profile::setScreenWidth, 0, 800},
    {"GENERAL", "ScreenHeight", &Profile::screenHeight, &Profile::setScreenHeight, 0, 600},
    {"GENERAL", "SymbolHashTableSize", &Profile::symbolHashTableSize, &Profile::setSymbolHashTableSize, 107, 3840},
    {"GENERAL", "NumberOfRecentFiles", &Profile::numberOfRecentFiles, &Profile::setNumberOfRecentFiles, 0, 3},
    {"VIEW", "NestingsPerInch", &Profile::nestingsPerInch, &Profile::setNestingsPerInch, 8, 12},
    {"VIEW", "TabSize", &Profile::tabSize, &Profile::setTabSize, 8, 4},
    {"VIEW", "NewTabSize", &Profile::newTabSize, &Profile::setNewTabSize, 8, 20},
    {"FONT", "FontHeight", &Profile::fontHeight, &Profile::setFontHeight, 0, -13},
    {"FONT", "FontWidth", &Profile::fontWidth, &Profile::setFontWidth, 0, 7},
    {"FONT", "FontWeight", &Profile::fontWeight, &Profile::setFontWeight, 0, 700},
    {"FONT", "FontItalic", &Profile::fontItalic, &Profile::setFontItalic, 0, 1},
    {"PRINT", "Orientation", &Profile::orientation, &Profile::setOrientation, 1, 2},
    {"PRINT", "XGap", &Profile::xGap, &Profile::setXGap, 50, 10},
    {"PRINT", "YGap", &Profile::yGap, &Profile::setYGap, 50, 11},
    {"PRINT", "LeftMargin", &Profile::leftMargin, &Profile::setLeftMargin, 20, 1},
    {"PRINT", "TopMargin", &Profile::topMargin, &Profile::setTopMargin, 20, 2},
    {"PRINT", "RightMargin", &Profile::rightMargin, &Profile::setRightMargin, 20, 3},
    {"PRINT", "BottomMargin", &Profile::bottomMargin, &Profile::setBottomMargin, 20, 4},
    {"PRINT", "MaxWidth", &Profile::maxWidth, &Profile::setMaxWidth, 132, 200},
    {"PRINT", "MinWidth", &Profile::minWidth, &Profile::setMinWidth, 80, 40},
};

TEST_F(ProfileTest, IntegersAreDecimal) {
    for (const IntRow& row : kIntRows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ((profile.*row.get)(), row.fallback);
        ASSERT_TRUE((profile.*row.set)(row.accepted));
        EXPECT_EQ(stored(row.section, row.key), std::to_string(row.accepted));
        EXPECT_EQ((profile.*row.get)(), row.accepted);
    }
    // The loop left 528 in this key, so reading 0 shows that the text was looked at and not an
    // earlier value kept.
    store("GENERAL", "VersionNumber", "abc");
    EXPECT_EQ(profile.versionNumber(), 0) << "no number reads as the default";
}

// Setters refuse a value out of range, but getters must still cope with one written by hand, and
// not in the same way for every key. TabSize takes neither 0 nor 21 and reads both as its default
// 8. SymbolHashTableSize moves to the nearer end of its range, 1 to 2 and 9000 to 3840, and not to
// its default 107. FontItalic reads 5 as 1, while Orientation turns 7 into its default 1.
TEST_F(ProfileTest, RangedIntegersRefuseAndReadBackSoundValues) {
    struct Case {
        const char* section;
        const char* key;
        int (Profile::*get)() const;
        bool (Profile::*set)(int);
        int refused;
        const char* storedByHand;
        int readsAs;
    } cases[] = {
        {"VIEW", "TabSize", &Profile::tabSize, &Profile::setTabSize, 21, "0", 8},
        {"VIEW", "TabSize", &Profile::tabSize, &Profile::setTabSize, 0, "21", 8},
        {"VIEW", "NewTabSize", &Profile::newTabSize, &Profile::setNewTabSize, 0, "-3", 8},
        {"VIEW", "NestingsPerInch", &Profile::nestingsPerInch, &Profile::setNestingsPerInch, 0, "-1", 8},
        {"GENERAL", "SymbolHashTableSize", &Profile::symbolHashTableSize, &Profile::setSymbolHashTableSize, 1, "1", 2},
        {"GENERAL", "SymbolHashTableSize", &Profile::symbolHashTableSize, &Profile::setSymbolHashTableSize, 3841, "9000", 3840},
        {"FONT", "FontItalic", &Profile::fontItalic, &Profile::setFontItalic, 2, "5", 1},
        {"PRINT", "Orientation", &Profile::orientation, &Profile::setOrientation, 3, "7", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.storedByHand);
        // The 5 is only a marker to be found again after the refused call. It is compared as raw
        // text, so it need not be a value the key accepts.
        store(c.section, c.key, "5");
        EXPECT_FALSE((profile.*c.set)(c.refused));
        EXPECT_EQ(stored(c.section, c.key), "5") << "a refused value writes nothing";
        store(c.section, c.key, c.storedByHand);
        EXPECT_EQ((profile.*c.get)(), c.readsAs);
    }
}

// 65535 is the largest value of sixteen bits and comes back whole. A larger number in the file
// keeps only its low sixteen bits: 65537 less 65536 is 1.
TEST_F(ProfileTest, TimeStampWrapsAtSixteenBits) {
    EXPECT_TRUE(profile.setRecentFileListTimeStamp(65535));
    EXPECT_EQ(profile.recentFileListTimeStamp(), 65535);
    store("GENERAL", "RecentFileListTimeStamp", "65537");
    EXPECT_EQ(profile.recentFileListTimeStamp(), 1);
}

struct TextRow {
    const char* section;
    const char* key;
    std::string (Profile::*get)() const;
    bool (Profile::*set)(const std::string&);
    // One more than the longest text accepted, as for a buffer that also holds a terminating zero.
    // A limit of 9 for FileFilter thus allows eight characters.
    std::size_t limit;
};

// These keys have no column for a default, because while missing they read as the empty text.
const TextRow kTextRows[] = {
    {"GENERAL", "Signature", &Profile::signature, &Profile::setSignature, 30},
    {"GENERAL", "FileFilter", &Profile::fileFilter, &Profile::setFileFilter, 9},
    {"PROCESS", "WorkingDirectory", &Profile::workingDirectory, &Profile::setWorkingDirectory, 4096},
    {"PROCESS", "PreincludeFile", &Profile::preincludeFile, &Profile::setPreincludeFile, 4096},
    {"PROCESS", "IncludeDirectories", &Profile::includeDirectories, &Profile::setIncludeDirectories, 4096},
    {"PROCESS", "UserDefines", &Profile::userDefines, &Profile::setUserDefines, 512},
    {"PROCESS", "UserUndefines", &Profile::userUndefines, &Profile::setUserUndefines, 512},
    {"FONT", "FontName", &Profile::fontName, &Profile::setFontName, 32},
    {"PRINT", "PrinterDriverName", &Profile::printerDriverName, &Profile::setPrinterDriverName, 128},
    {"PRINT", "PrinterDeviceName", &Profile::printerDeviceName, &Profile::setPrinterDeviceName, 128},
    {"PRINT", "PrinterPortName", &Profile::printerPortName, &Profile::setPrinterPortName, 128},
};

TEST_F(ProfileTest, TextsFitTheirLimitsOrAreRefusedWhole) {
    for (const TextRow& row : kTextRows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ((profile.*row.get)(), "");
        // The longest text that fits, for instance 511 characters for UserDefines with its limit
        // of 512.
        const std::string longest(row.limit - 1, 'x');
        ASSERT_TRUE((profile.*row.set)(longest));
        EXPECT_EQ(stored(row.section, row.key), longest);
        EXPECT_EQ((profile.*row.get)(), longest);

        // One character more reaches the limit and is refused. The earlier text has to stay in the
        // file, so a failed call loses nothing.
        EXPECT_FALSE((profile.*row.set)(longest + "y"));
        EXPECT_EQ(stored(row.section, row.key), longest) << "a refused text writes nothing";
        // Written past the setter, the same text does get into the file. The getter then gives the
        // empty text, since half a path or a list cut in the middle of an entry would look like a
        // valid setting.
        store(row.section, row.key, (longest + "y").c_str());
        EXPECT_EQ((profile.*row.get)(), "") << "a text over the limit is unreadable, never cut";
    }
}

TEST_F(ProfileTest, TextsReadBackExactlyAsSet) {
    // Profile files read in the Windows manner lose blanks around a value and a pair of quotes
    // enclosing it, so these texts come back unchanged only if setter and getter agree on how to
    // protect them. The lone quote has no partner to be taken off with, and = and ; must not end
    // the value.
    for (const std::string text : {"/Mixed/Case Path", "  spaced  ", "\"quoted\"", "\"", "a=b;c"}) {
        ASSERT_TRUE(profile.setWorkingDirectory(text));
        EXPECT_EQ(profile.workingDirectory(), text);
    }
    // A line break would end the entry in the file and make B=2 look like a key of its own, so
    // such a text is refused.
    EXPECT_FALSE(profile.setUserDefines("A=1\nB=2"));
    // The length is passed explicitly, because a string made from the literal alone would stop at
    // the zero character and hold just A.
    EXPECT_FALSE(profile.setUserDefines(std::string("A\0B", 3)));
    // Both calls were refused and the key was not set before, so it still reads as missing.
    EXPECT_EQ(profile.userDefines(), "");
}

// There is no section column, because the test looks for these keys in COLOR.
struct ColorRow {
    const char* key;
    ColorRef (Profile::*get)() const;
    bool (Profile::*set)(ColorRef);
    ColorRef fallback;
};

// Several keys share a default, so a getter that reads a neighbour's key can pass the first check.
// It is the raw text stored under the row's own key that tells them apart.
const ColorRow kColorRows[] = {
    {"NormalBackgroundText", &Profile::normalBackgroundText, &Profile::setNormalBackgroundText, rgb(255, 255, 255)},
    {"HiddenBackgroundText", &Profile::hiddenBackgroundText, &Profile::setHiddenBackgroundText, rgb(255, 255, 255)},
    {"BlockedNormalBackgroundText", &Profile::blockedNormalBackgroundText, &Profile::setBlockedNormalBackgroundText, rgb(255, 255, 255)},
    {"BlockedHiddenBackgroundText", &Profile::blockedHiddenBackgroundText, &Profile::setBlockedHiddenBackgroundText, rgb(255, 255, 255)},
    {"SpecialText", &Profile::specialText, &Profile::setSpecialText, rgb(255, 255, 0)},
    {"NormalText", &Profile::normalText, &Profile::setNormalText, rgb(0, 0, 128)},
    {"HiddenText", &Profile::hiddenText, &Profile::setHiddenText, rgb(192, 192, 192)},
    {"CommentText", &Profile::commentText, &Profile::setCommentText, rgb(0, 128, 128)},
    {"BlockedNormalText", &Profile::blockedNormalText, &Profile::setBlockedNormalText, rgb(128, 0, 0)},
    {"BlockedHiddenText", &Profile::blockedHiddenText, &Profile::setBlockedHiddenText, rgb(130, 130, 130)},
    {"BlockedCommentText", &Profile::blockedCommentText, &Profile::setBlockedCommentText, rgb(0, 128, 64)},
    {"NormalLineNumber", &Profile::normalLineNumber, &Profile::setNormalLineNumber, rgb(0, 128, 0)},
    {"HiddenLineNumber", &Profile::hiddenLineNumber, &Profile::setHiddenLineNumber, rgb(0, 128, 0)},
    {"BlockedNormalLineNumber", &Profile::blockedNormalLineNumber, &Profile::setBlockedNormalLineNumber, rgb(255, 0, 128)},
    {"BlockedHiddenLineNumber", &Profile::blockedHiddenLineNumber, &Profile::setBlockedHiddenLineNumber, rgb(255, 0, 128)},
};

TEST_F(ProfileTest, ColorsAreThreeNumbers) {
    for (const ColorRow& row : kColorRows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ((profile.*row.get)(), row.fallback);
        // The three parts differ in value and in number of digits, so swapped channels or padded
        // numbers would show. None of the defaults in the table equals this colour.
        ASSERT_TRUE((profile.*row.set)(rgb(1, 22, 255)));
        EXPECT_EQ(stored("COLOR", row.key), "1,22,255");
        EXPECT_EQ((profile.*row.get)(), rgb(1, 22, 255));
    }
    // NormalText has the default 0,0,128, which stands for a refused text here. A blank is allowed
    // behind a comma but not in front of one, and anything after the third number is ignored. A
    // part below 0 or above 255 rejects the whole colour: 300,0,0 is neither clipped to 255 nor
    // taken in part. The empty text gives the default as well, unlike the empty text of a switch,
    // which reads as off.
    struct Case {
        const char* text;
        ColorRef expected;
    } cases[] = {
        {"0,128,128", rgb(0, 128, 128)}, {"0, 128, 128", rgb(0, 128, 128)}, {"1,2,3 junk", rgb(1, 2, 3)},
        {"0,128", rgb(0, 0, 128)},       {"0 ,1,2", rgb(0, 0, 128)},        {"300,0,0", rgb(0, 0, 128)},
        {"-1,0,0", rgb(0, 0, 128)},      {"red", rgb(0, 0, 128)},           {"", rgb(0, 0, 128)},
    };
    for (const Case& c : cases) {
        store("COLOR", "NormalText", c.text);
        EXPECT_EQ(profile.normalText(), c.expected) << '"' << c.text << '"';
    }
}

// The index is part of the key, so entry 0 is stored as RecentFile0. An index outside the range is
// harmless: the setter returns false and the getter gives the empty text, also for -1.
TEST_F(ProfileTest, RecentFileKeysAreIndexed) {
    for (int i = 0; i < Profile::kMaxRecentFiles; ++i) {
        ASSERT_TRUE(profile.setRecentFile(i, "/f" + std::to_string(i)));
        EXPECT_EQ(stored("GENERAL", ("RecentFile" + std::to_string(i)).c_str()), "/f" + std::to_string(i));
        EXPECT_EQ(profile.recentFile(i), "/f" + std::to_string(i));
    }
    EXPECT_FALSE(profile.setRecentFile(5, "/x"));
    EXPECT_EQ(profile.recentFile(5), "");
    EXPECT_EQ(profile.recentFile(-1), "");
    // The slash and 4094 letters make 4095 characters, the longest path accepted. One letter more
    // gives 4096 and is refused, the same bound as for the texts with a limit of 4096.
    EXPECT_TRUE(profile.setRecentFile(0, "/" + std::string(4094, 'p')));
    EXPECT_FALSE(profile.setRecentFile(0, "/" + std::string(4095, 'p')));
}

} // namespace
} // namespace znl
