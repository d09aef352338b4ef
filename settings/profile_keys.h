// The keys of the profile file: section, name, default and buffer limit of each setting.
#pragma once

#include "settings/profile_values.h"

namespace znl::profile_keys {

using profile_values::BoolKey;
using profile_values::ColorKey;
using profile_values::IntKey;
using profile_values::TextKey;

// The section and key strings are the file format. Renaming one makes entries in existing files
// unreachable, and their settings read as defaults.
inline constexpr const char* kGeneral = "GENERAL";
inline constexpr const char* kView = "VIEW";
inline constexpr const char* kProcess = "PROCESS";
inline constexpr const char* kFont = "FONT";
// Only UseBackgroundColors takes its section from here. The colour keys carry no section; their
// read and write use a separate constant with the same text in profile_values.cpp, so both must
// change together.
inline constexpr const char* kColor = "COLOR";
inline constexpr const char* kPrint = "PRINT";

// GENERAL
inline constexpr TextKey kSignature{kGeneral, "Signature", Profile::kSignatureLimit};
// A file without this entry reads as version 0, the same as one that stores 0.
inline constexpr IntKey kVersionNumber{kGeneral, "VersionNumber", 0};
// The four screen values default to 0, so a missing entry cannot be told from a stored 0.
inline constexpr IntKey kScreenX{kGeneral, "ScreenX", 0};
inline constexpr IntKey kScreenY{kGeneral, "ScreenY", 0};
inline constexpr IntKey kScreenWidth{kGeneral, "ScreenWidth", 0};
inline constexpr IntKey kScreenHeight{kGeneral, "ScreenHeight", 0};
// The fallback applies when the entry is missing. An entry that reads as an empty string counts as
// off, even for keys like this one whose default is on.
inline constexpr BoolKey kRegularExpressionSearch{kGeneral, "RegularExpressionSearch", true};
inline constexpr BoolKey kCaseSensitiveSearch{kGeneral, "CaseSensitiveSearch", true};
inline constexpr BoolKey kShortestMatchSearch{kGeneral, "ShortestMatchSearch", false};
/// The search bar's "Code only": hidden lines and comments are not searched.
inline constexpr BoolKey kSearchVisibleOnly{kGeneral, "SearchVisibleOnly", false};
inline constexpr BoolKey kProcessBackgroundInitially{kGeneral, "ProcessBackgroundInitially", true};
inline constexpr BoolKey kDeleteSymbolListBeforeProcess{kGeneral, "DeleteSymbolListBeforeProcess", false};
inline constexpr BoolKey kDeleteSymbolListAfterProcess{kGeneral, "DeleteSymbolListAfterProcess", false};
inline constexpr BoolKey kAllowEdit{kGeneral, "AllowEdit", true};
inline constexpr BoolKey kAutoFillBrowseListBox{kGeneral, "AutoFillBrowseListBox", true};
inline constexpr BoolKey kOpenWithNewWindow{kGeneral, "OpenWithNewWindow", false};
inline constexpr BoolKey kPreprocessOnOpen{kGeneral, "PreprocessOnOpen", true};
inline constexpr BoolKey kNotFoundBox{kGeneral, "NotFoundBox", false};
// The getter clamps this default too, so it has to lie within the size limits to be returned as
// 107.
inline constexpr IntKey kSymbolHashTableSize{kGeneral, "SymbolHashTableSize", 107};
inline constexpr TextKey kFileFilter{kGeneral, "FileFilter", Profile::kFileFilterLimit};
inline constexpr IntKey kRecentFileListTimeStamp{kGeneral, "RecentFileListTimeStamp", 0};
// The count is stored apart from the paths and is not checked against kMaxRecentFiles. A loop that
// trusts a larger number gets empty strings from recentFile for the indexes beyond the array.
inline constexpr IntKey kNumberOfRecentFiles{kGeneral, "NumberOfRecentFiles", 0};
// The position in the array is the index given to recentFile, so the order must follow the digits
// in the names. The list has to grow or shrink with kMaxRecentFiles: a smaller constant does not
// compile with five entries, and a larger one leaves slots without a name here.
inline constexpr TextKey kRecentFile[Profile::kMaxRecentFiles] = {
    {kGeneral, "RecentFile0", Profile::kPathLimit}, {kGeneral, "RecentFile1", Profile::kPathLimit},
    {kGeneral, "RecentFile2", Profile::kPathLimit}, {kGeneral, "RecentFile3", Profile::kPathLimit},
    {kGeneral, "RecentFile4", Profile::kPathLimit},
};

// VIEW
inline constexpr BoolKey kShowSearchBar{kView, "ShowSearchBar", true};
inline constexpr BoolKey kShowToolBar{kView, "ShowToolBar", true};
inline constexpr BoolKey kShowLineNumberings{kView, "ShowLineNumberings", true};
inline constexpr BoolKey kShowBlockNestings{kView, "ShowBlockNestings", true};
inline constexpr BoolKey kShowFileListBar{kView, "ShowFileListBar", true};
inline constexpr BoolKey kShowTabs{kView, "ShowTabs", true};
inline constexpr IntKey kNestingsPerInch{kView, "NestingsPerInch", 8};
inline constexpr BoolKey kShowComplete{kView, "ShowComplete", true};
// This must stay between kMinTabSize and kMaxTabSize, because the getter returns it unchecked in
// place of a bad value.
inline constexpr IntKey kTabSize{kView, "TabSize", 8};
inline constexpr IntKey kNewTabSize{kView, "NewTabSize", 8};

// PROCESS
inline constexpr TextKey kWorkingDirectory{kProcess, "WorkingDirectory", Profile::kPathLimit};
inline constexpr BoolKey kProcessIncludedFiles{kProcess, "ProcessIncludedFiles", false};
inline constexpr BoolKey kProcessSystemIncludedFiles{kProcess, "ProcessSystemIncludedFiles", false};
inline constexpr BoolKey kDoPreincludeFile{kProcess, "DoPreincludeFile", false};
inline constexpr TextKey kPreincludeFile{kProcess, "PreincludeFile", Profile::kPathLimit};
// The limit counts the whole text and not each directory, so a long list can be refused although
// every path in it is short.
inline constexpr TextKey kIncludeDirectories{kProcess, "IncludeDirectories", Profile::kPathLimit};
inline constexpr TextKey kUserDefines{kProcess, "UserDefines", Profile::kDefinesLimit};
inline constexpr TextKey kUserUndefines{kProcess, "UserUndefines", Profile::kDefinesLimit};
// This uses the limit of the define lists, not the path limit, so a value that fits here may not
// fit a path key.
inline constexpr TextKey kInstalledCompiler{kProcess, "InstalledCompiler", Profile::kDefinesLimit};
inline constexpr BoolKey kUseCompileCommands{kProcess, "UseCompileCommands", true};

// FONT
inline constexpr BoolKey kFontDataSet{kFont, "FontDataSet", false};
// Without font entries the numbers read as 0 and the name as empty, while FontDataSet reads as
// false.
inline constexpr IntKey kFontHeight{kFont, "FontHeight", 0};
inline constexpr IntKey kFontWidth{kFont, "FontWidth", 0};
inline constexpr IntKey kFontWeight{kFont, "FontWeight", 0};
// As an integer key this is stored as 0 or 1, where FontDataSet is stored as F or T.
inline constexpr IntKey kFontItalic{kFont, "FontItalic", 0};
inline constexpr TextKey kFontName{kFont, "FontName", Profile::kFontNameLimit};

// COLOR
inline constexpr BoolKey kUseBackgroundColors{kColor, "UseBackgroundColors", false};
// A colour default also replaces a malformed entry: "255,255" lacks its third part and "256,0,0"
// has a part above 255, so both read as white here.
inline constexpr ColorKey kNormalBackgroundText{"NormalBackgroundText", rgb(255, 255, 255)};
inline constexpr ColorKey kHiddenBackgroundText{"HiddenBackgroundText", rgb(255, 255, 255)};
inline constexpr ColorKey kBlockedNormalBackgroundText{"BlockedNormalBackgroundText", rgb(255, 255, 255)};
inline constexpr ColorKey kBlockedHiddenBackgroundText{"BlockedHiddenBackgroundText", rgb(255, 255, 255)};
inline constexpr ColorKey kSpecialText{"SpecialText", rgb(255, 255, 0)};
// The arguments are red, green and blue, in the same order as in the file: this default
// corresponds to "0,0,128".
inline constexpr ColorKey kNormalText{"NormalText", rgb(0, 0, 128)};
inline constexpr ColorKey kHiddenText{"HiddenText", rgb(192, 192, 192)};
inline constexpr ColorKey kCommentText{"CommentText", rgb(0, 128, 128)};
inline constexpr ColorKey kBlockedNormalText{"BlockedNormalText", rgb(128, 0, 0)};
// This grey is darker than the 192 of HiddenText, so the two kinds of hidden text differ by
// default.
inline constexpr ColorKey kBlockedHiddenText{"BlockedHiddenText", rgb(130, 130, 130)};
inline constexpr ColorKey kBlockedCommentText{"BlockedCommentText", rgb(0, 128, 64)};
// The normal and hidden line numbers start with the same green, but each has its own entry, so
// changing one leaves the other alone.
inline constexpr ColorKey kNormalLineNumber{"NormalLineNumber", rgb(0, 128, 0)};
inline constexpr ColorKey kHiddenLineNumber{"HiddenLineNumber", rgb(0, 128, 0)};
inline constexpr ColorKey kBlockedNormalLineNumber{"BlockedNormalLineNumber", rgb(255, 0, 128)};
inline constexpr ColorKey kBlockedHiddenLineNumber{"BlockedHiddenLineNumber", rgb(255, 0, 128)};

// PRINT
inline constexpr IntKey kOrientation{kPrint, "Orientation", kPortrait};
// Each of the three printer names is held to the same limit separately; one that is too long is
// refused without affecting the others.
inline constexpr TextKey kPrinterDriverName{kPrint, "PrinterDriverName", Profile::kPrinterNameLimit};
inline constexpr TextKey kPrinterDeviceName{kPrint, "PrinterDeviceName", Profile::kPrinterNameLimit};
inline constexpr TextKey kPrinterPortName{kPrint, "PrinterPortName", Profile::kPrinterNameLimit};
// The gaps and margins are plain integers with no range check in their setters, so a negative or
// huge number is stored as given.
inline constexpr IntKey kXGap{kPrint, "XGap", 50};
inline constexpr IntKey kYGap{kPrint, "YGap", 50};
inline constexpr IntKey kLeftMargin{kPrint, "LeftMargin", 20};
inline constexpr IntKey kTopMargin{kPrint, "TopMargin", 20};
inline constexpr IntKey kRightMargin{kPrint, "RightMargin", 20};
inline constexpr IntKey kBottomMargin{kPrint, "BottomMargin", 20};
inline constexpr BoolKey kBlackAndWhitePrinting{kPrint, "BlackAndWhitePrinting", true};
inline constexpr BoolKey kStrikeoutHiddenLines{kPrint, "StrikeoutHiddenLines", false};
// A C++ identifier cannot begin with a digit, so the constant's name differs from the stored
// "1Up". The three layout flags are independent entries: setting TwoUp does not clear OneUp, so
// the caller has to write both.
inline constexpr BoolKey kOneUp{kPrint, "1Up", true};
inline constexpr BoolKey kTwoUp{kPrint, "2Up", false};
inline constexpr BoolKey kFourUp{kPrint, "4Up", false};
inline constexpr BoolKey kConfirm{kPrint, "Confirm", false};
inline constexpr BoolKey kDefaultWidth{kPrint, "DefaultWidth", true};
// Neither width is checked against the other. With the default minimum of 80, setMaxWidth(60)
// still succeeds, so the caller must keep the pair in order.
inline constexpr IntKey kMaxWidth{kPrint, "MaxWidth", 132};
inline constexpr IntKey kMinWidth{kPrint, "MinWidth", 80};

} // namespace znl::profile_keys
