// The getter and setter of every single key; the records and the recent list are in profile.cpp.
#include "settings/profile.h"

#include "settings/profile_keys.h"

#include <algorithm>
#include <limits>

namespace znl {

using namespace profile_keys;
using profile_values::read;
using profile_values::write;

// A key whose value needs no check beyond its kind: the getter reads it, the setter writes it.
#define ZNL_PROFILE_KEY(Type, Argument, getter, setter, key)                                       \
    Type Profile::getter() const { return read(profileName(), key); }                           \
    bool Profile::setter(Argument value) { return write(profileName(), key, value); }

// The key's own type, not the macro's name, selects the read and write overloads. A BoolKey handed
// to the integer macro below would still compile, because bool and int convert implicitly: its
// setter given 7 would store T, and its getter would return 1.
#define ZNL_PROFILE_BOOL(getter, setter, key) ZNL_PROFILE_KEY(bool, bool, getter, setter, key)
// No bounds are applied, so callers must cope with any integer that the file holds. A key that
// needs a range has a handwritten getter and setter instead, as tabSize does.
#define ZNL_PROFILE_INT(getter, setter, key) ZNL_PROFILE_KEY(int, int, getter, setter, key)
#define ZNL_PROFILE_TEXT(getter, setter, key) ZNL_PROFILE_KEY(std::string, const std::string&, getter, setter, key)
// The file holds a colour as decimal "red,green,blue", not as one number. When that text does not
// parse, the getter returns the key's default colour.
#define ZNL_PROFILE_COLOR(getter, setter, key) ZNL_PROFILE_KEY(ColorRef, ColorRef, getter, setter, key)

namespace {

// Both ends belong to the range, which is why the index checks below pass kMaxRecentFiles - 1 as
// the high end. With low above high, nothing passes.
bool inRange(int value, int low, int high) { return value >= low && value <= high; }

/// A stored value outside the range that its dialog enforces reads as the key's default.
int readInRange(const std::string& file, const IntKey& key, int low, int high) {
    // For a missing entry this is already key.fallback, which then goes through the same range
    // test.
    const int value = read(file, key);
    // The fallback is returned unchecked, so a key used here must have a default between low and
    // high. The file is not corrected: a bad value stays there until a setter replaces it.
    return inRange(value, low, high) ? value : key.fallback;
}

/// A value outside the key's range is refused and writes nothing.
bool writeInRange(const std::string& file, const IntKey& key, int value, int low, int high) {
    // The range test stands first, so && skips the write for a refused value and the stored one
    // survives. A false result means either a refusal or a failed write, and the caller cannot
    // tell which.
    return inRange(value, low, high) && write(file, key, value);
}

} // namespace

// GENERAL
ZNL_PROFILE_TEXT(signature, setSignature, kSignature)
ZNL_PROFILE_INT(versionNumber, setVersionNumber, kVersionNumber)
ZNL_PROFILE_INT(screenX, setScreenX, kScreenX)
ZNL_PROFILE_INT(screenY, setScreenY, kScreenY)
ZNL_PROFILE_INT(screenWidth, setScreenWidth, kScreenWidth)
ZNL_PROFILE_INT(screenHeight, setScreenHeight, kScreenHeight)
ZNL_PROFILE_BOOL(regularExpressionSearch, setRegularExpressionSearch, kRegularExpressionSearch)
ZNL_PROFILE_BOOL(caseSensitiveSearch, setCaseSensitiveSearch, kCaseSensitiveSearch)
ZNL_PROFILE_BOOL(shortestMatchSearch, setShortestMatchSearch, kShortestMatchSearch)
ZNL_PROFILE_BOOL(searchVisibleOnly, setSearchVisibleOnly, kSearchVisibleOnly)
ZNL_PROFILE_BOOL(processBackgroundInitially, setProcessBackgroundInitially, kProcessBackgroundInitially)
ZNL_PROFILE_BOOL(deleteSymbolListBeforeProcess, setDeleteSymbolListBeforeProcess, kDeleteSymbolListBeforeProcess)
ZNL_PROFILE_BOOL(deleteSymbolListAfterProcess, setDeleteSymbolListAfterProcess, kDeleteSymbolListAfterProcess)
ZNL_PROFILE_BOOL(allowEdit, setAllowEdit, kAllowEdit)
ZNL_PROFILE_BOOL(autoFillBrowseListBox, setAutoFillBrowseListBox, kAutoFillBrowseListBox)
ZNL_PROFILE_BOOL(openWithNewWindow, setOpenWithNewWindow, kOpenWithNewWindow)
ZNL_PROFILE_BOOL(preprocessOnOpen, setPreprocessOnOpen, kPreprocessOnOpen)
ZNL_PROFILE_BOOL(notFoundBox, setNotFoundBox, kNotFoundBox)
ZNL_PROFILE_TEXT(fileFilter, setFileFilter, kFileFilter)
ZNL_PROFILE_INT(numberOfRecentFiles, setNumberOfRecentFiles, kNumberOfRecentFiles)

int Profile::symbolHashTableSize() const {
    // A size outside the limits moves to the nearer limit; it does not fall back to the default as
    // tabSize does. A stored size one above the maximum reads as the maximum. std::clamp requires
    // the minimum not to exceed the maximum.
    return std::clamp(read(profileName(), kSymbolHashTableSize), kMinSymbolHashTableSize, kMaxSymbolHashTableSize);
}

// Unlike the getter, this does not clamp: a size one above the maximum returns false and the
// stored size stays.
bool Profile::setSymbolHashTableSize(int value) {
    return writeInRange(profileName(), kSymbolHashTableSize, value, kMinSymbolHashTableSize, kMaxSymbolHashTableSize);
}

std::uint16_t Profile::recentFileListTimeStamp() const {
    // The cast keeps only the low 16 bits of the stored integer, so 65536 in the file reads as 0
    // and 65537 as 1.
    return static_cast<std::uint16_t>(read(profileName(), kRecentFileListTimeStamp));
}

bool Profile::setRecentFileListTimeStamp(std::uint16_t value) {
    // The value widens to int without loss, so each stamp from 0 to 65535 is written as a plain
    // decimal and comes back unchanged through the getter's cast.
    return write(profileName(), kRecentFileListTimeStamp, value);
}

std::string Profile::recentFile(int index) const {
    // The index is tested before the array is touched; only the chosen branch is evaluated. An
    // empty result can mean a bad index, an empty entry or a stored path that is too long. The
    // stored count of recent files is not consulted.
    return inRange(index, 0, kMaxRecentFiles - 1) ? read(profileName(), kRecentFile[index]) : std::string();
}

bool Profile::setRecentFile(int index, const std::string& path) {
    // A bad index returns false before kRecentFile is indexed. Only this one slot is written:
    // numberOfRecentFiles and the time stamp must be set separately.
    return inRange(index, 0, kMaxRecentFiles - 1) && write(profileName(), kRecentFile[index], path);
}

// VIEW
ZNL_PROFILE_BOOL(showSearchBar, setShowSearchBar, kShowSearchBar)
ZNL_PROFILE_BOOL(showToolBar, setShowToolBar, kShowToolBar)
ZNL_PROFILE_BOOL(showLineNumberings, setShowLineNumberings, kShowLineNumberings)
ZNL_PROFILE_BOOL(showBlockNestings, setShowBlockNestings, kShowBlockNestings)
ZNL_PROFILE_BOOL(showFileListBar, setShowFileListBar, kShowFileListBar)
ZNL_PROFILE_BOOL(showTabs, setShowTabs, kShowTabs)
ZNL_PROFILE_BOOL(showComplete, setShowComplete, kShowComplete)

int Profile::nestingsPerInch() const {
    const int value = read(profileName(), kNestingsPerInch);
    // Zero and negative numbers give the default, so callers may divide by the result: a stored 0
    // or -3 reads as 8.
    return value > 0 ? value : kNestingsPerInch.fallback;
}

bool Profile::setNestingsPerInch(int value) {
    // The upper bound is the largest int, so in effect only values below 1 are refused.
    return writeInRange(profileName(), kNestingsPerInch, value, 1, std::numeric_limits<int>::max());
}

// A size outside the limits gives 8, the key's default, and not the nearest limit.
int Profile::tabSize() const { return readInRange(profileName(), kTabSize, kMinTabSize, kMaxTabSize); }

bool Profile::setTabSize(int value) {
    return writeInRange(profileName(), kTabSize, value, kMinTabSize, kMaxTabSize);
}

// This has its own entry and does not fall back to tabSize: when NewTabSize is missing the result
// is 8, even if TabSize holds 4.
int Profile::newTabSize() const { return readInRange(profileName(), kNewTabSize, kMinTabSize, kMaxTabSize); }

bool Profile::setNewTabSize(int value) {
    return writeInRange(profileName(), kNewTabSize, value, kMinTabSize, kMaxTabSize);
}

// PROCESS
ZNL_PROFILE_TEXT(workingDirectory, setWorkingDirectory, kWorkingDirectory)
ZNL_PROFILE_BOOL(processIncludedFiles, setProcessIncludedFiles, kProcessIncludedFiles)
ZNL_PROFILE_BOOL(processSystemIncludedFiles, setProcessSystemIncludedFiles, kProcessSystemIncludedFiles)
ZNL_PROFILE_BOOL(doPreincludeFile, setDoPreincludeFile, kDoPreincludeFile)
ZNL_PROFILE_TEXT(preincludeFile, setPreincludeFile, kPreincludeFile)
ZNL_PROFILE_TEXT(includeDirectories, setIncludeDirectories, kIncludeDirectories)
ZNL_PROFILE_TEXT(userDefines, setUserDefines, kUserDefines)
ZNL_PROFILE_TEXT(userUndefines, setUserUndefines, kUserUndefines)
ZNL_PROFILE_TEXT(installedCompiler, setInstalledCompiler, kInstalledCompiler)
ZNL_PROFILE_BOOL(useCompileCommands, setUseCompileCommands, kUseCompileCommands)

// FONT
ZNL_PROFILE_BOOL(fontDataSet, setFontDataSet, kFontDataSet)
ZNL_PROFILE_INT(fontHeight, setFontHeight, kFontHeight)
ZNL_PROFILE_INT(fontWidth, setFontWidth, kFontWidth)
ZNL_PROFILE_INT(fontWeight, setFontWeight, kFontWeight)
ZNL_PROFILE_TEXT(fontName, setFontName, kFontName)

int Profile::fontItalic() const { return read(profileName(), kFontItalic) != 0 ? 1 : 0; }

// Only 0 and 1 are accepted, although the getter turns any nonzero stored number into 1. A caller
// whose italic flag may be some other nonzero number must reduce it to 1 first, or the call
// returns false.
bool Profile::setFontItalic(int value) { return writeInRange(profileName(), kFontItalic, value, 0, 1); }

// COLOR
ZNL_PROFILE_BOOL(useBackgroundColors, setUseBackgroundColors, kUseBackgroundColors)
ZNL_PROFILE_COLOR(normalBackgroundText, setNormalBackgroundText, kNormalBackgroundText)
ZNL_PROFILE_COLOR(hiddenBackgroundText, setHiddenBackgroundText, kHiddenBackgroundText)
ZNL_PROFILE_COLOR(blockedNormalBackgroundText, setBlockedNormalBackgroundText, kBlockedNormalBackgroundText)
ZNL_PROFILE_COLOR(blockedHiddenBackgroundText, setBlockedHiddenBackgroundText, kBlockedHiddenBackgroundText)
ZNL_PROFILE_COLOR(specialText, setSpecialText, kSpecialText)
ZNL_PROFILE_COLOR(normalText, setNormalText, kNormalText)
ZNL_PROFILE_COLOR(hiddenText, setHiddenText, kHiddenText)
ZNL_PROFILE_COLOR(commentText, setCommentText, kCommentText)
ZNL_PROFILE_COLOR(blockedNormalText, setBlockedNormalText, kBlockedNormalText)
ZNL_PROFILE_COLOR(blockedHiddenText, setBlockedHiddenText, kBlockedHiddenText)
ZNL_PROFILE_COLOR(blockedCommentText, setBlockedCommentText, kBlockedCommentText)
ZNL_PROFILE_COLOR(normalLineNumber, setNormalLineNumber, kNormalLineNumber)
ZNL_PROFILE_COLOR(hiddenLineNumber, setHiddenLineNumber, kHiddenLineNumber)
ZNL_PROFILE_COLOR(blockedNormalLineNumber, setBlockedNormalLineNumber, kBlockedNormalLineNumber)
ZNL_PROFILE_COLOR(blockedHiddenLineNumber, setBlockedHiddenLineNumber, kBlockedHiddenLineNumber)

// PRINT
ZNL_PROFILE_TEXT(printerDriverName, setPrinterDriverName, kPrinterDriverName)
ZNL_PROFILE_TEXT(printerDeviceName, setPrinterDeviceName, kPrinterDeviceName)
ZNL_PROFILE_TEXT(printerPortName, setPrinterPortName, kPrinterPortName)
ZNL_PROFILE_INT(xGap, setXGap, kXGap)
ZNL_PROFILE_INT(yGap, setYGap, kYGap)
ZNL_PROFILE_INT(leftMargin, setLeftMargin, kLeftMargin)
ZNL_PROFILE_INT(topMargin, setTopMargin, kTopMargin)
ZNL_PROFILE_INT(rightMargin, setRightMargin, kRightMargin)
ZNL_PROFILE_INT(bottomMargin, setBottomMargin, kBottomMargin)
ZNL_PROFILE_BOOL(blackAndWhitePrinting, setBlackAndWhitePrinting, kBlackAndWhitePrinting)
ZNL_PROFILE_BOOL(strikeoutHiddenLines, setStrikeoutHiddenLines, kStrikeoutHiddenLines)
ZNL_PROFILE_BOOL(oneUp, setOneUp, kOneUp)
ZNL_PROFILE_BOOL(twoUp, setTwoUp, kTwoUp)
ZNL_PROFILE_BOOL(fourUp, setFourUp, kFourUp)
ZNL_PROFILE_BOOL(confirm, setConfirm, kConfirm)
ZNL_PROFILE_BOOL(defaultWidth, setDefaultWidth, kDefaultWidth)
ZNL_PROFILE_INT(maxWidth, setMaxWidth, kMaxWidth)
ZNL_PROFILE_INT(minWidth, setMinWidth, kMinWidth)

int Profile::orientation() const { return read(profileName(), kOrientation) == kLandscape ? kLandscape : kPortrait; }

bool Profile::setOrientation(int value) {
    // The test relies on kPortrait not being greater than kLandscape, and on no other integer
    // lying between them. Such a value would be stored and then read back as portrait, as the
    // getter does with everything but kLandscape.
    return writeInRange(profileName(), kOrientation, value, kPortrait, kLandscape);
}

} // namespace znl
