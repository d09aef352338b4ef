// The viewer's settings: typed access to every key of the profile file, read and written at once.
//
// The file is read once and every setter writes it at once (`private_profile.h`); the libraries
// that keep sections in the same file share what this process read. Other running copies' changes
// are seen once the program regains the focus, when the file is checked for them. A missing key,
// file or unreadable value yields the key's default. Setters return false
// when the write failed or the value was refused (out of its range, longer than its limit); the file
// is then left as it was.
#pragma once

#include "platform/core/paths.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace znl {

/// A colour as R + 256·G + 65536·B.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int red, int green, int blue) {
    return static_cast<ColorRef>(red & 0xFF) | static_cast<ColorRef>(green & 0xFF) << 8 |
           static_cast<ColorRef>(blue & 0xFF) << 16;
}
constexpr int redOf(ColorRef color) { return static_cast<int>(color & 0xFF); }
constexpr int greenOf(ColorRef color) { return static_cast<int>(color >> 8 & 0xFF); }
constexpr int blueOf(ColorRef color) { return static_cast<int>(color >> 16 & 0xFF); }

/// The main window's place in screen pixels; valid only with a positive width and height.
struct FrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FrameRect&) const = default;
};

/// The view font as the FONT section keeps it.
struct LogicalFont {
    int height = 0;
    int width = 0;
    int weight = 0; ///< 400 normal, 700 bold
    bool italic = false;
    std::string faceName; ///< at most `Profile::kFontNameLimit` - 1 bytes
    bool operator==(const LogicalFont&) const = default;
};

inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;

/// The printer set-up's mode: only the orientation is kept.
struct PrinterMode {
    int orientation = kPortrait; ///< `kPortrait` or `kLandscape`
    bool operator==(const PrinterMode&) const = default;
};

/// The chosen printer. `device` is the printer's name; driver and port may be empty here.
struct PrinterNames {
    std::string driver;
    std::string device;
    std::string port;
    bool operator==(const PrinterNames&) const = default;
};

class Profile {
public:
    static constexpr const char* kDefaultProfileName = "zanola.ini";
    static constexpr const char* kSignatureText = "Zanola";
    static constexpr int kVersion = 528;
    static constexpr int kMaxRecentFiles = 5;

    /// Buffer limits of the text keys, terminating NUL included: a text must be shorter.
    static constexpr std::size_t kSignatureLimit = 30;
    static constexpr std::size_t kFileFilterLimit = 9;
    static constexpr std::size_t kPathLimit = kMaxPath; ///< paths and lists of paths
    static constexpr std::size_t kDefinesLimit = 512;
    static constexpr std::size_t kFontNameLimit = 32;
    static constexpr std::size_t kPrinterNameLimit = 128;

    static constexpr int kMinSymbolHashTableSize = 2;
    static constexpr int kMaxSymbolHashTableSize = 3840;
    static constexpr int kMinTabSize = 1;
    static constexpr int kMaxTabSize = 20;

    Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // ---- The profile file ----

    /// The name handed to the private-profile operations: the chosen path, or "zanola.ini".
    std::string profileName() const;
    /// The chosen path, or none while the default file is in use.
    const std::optional<std::string>& profilePath() const { return path_; }
    /// The full path of "zanola.ini" in the Windows directory; none without one.
    static std::optional<std::string> defaultProfilePath();
    /// Whether the file at `path` has a `Signature` beginning with "Zanola" (case-sensitive).
    /// Here and in `switchTo` and `copyTo` a relative path is taken from the current directory.
    static bool hasSignature(const std::string& path);
    /// Writes `Signature` = "Zanola".
    [[nodiscard]] bool writeSignature();
    /// `VersionNumber` is below 528.
    bool isFirstRun() const;
    /// Writes `VersionNumber` = 528.
    [[nodiscard]] bool writeVersion();
    /// What a new profile holds beyond the fallbacks, each only where the profile says nothing
    /// yet: `installedCompiler` (when not empty) as `InstalledCompiler`, both kinds of included
    /// files processed, hidden lines struck out in print. False when a write failed.
    [[nodiscard]] bool writeNewProfileDefaults(const std::string& installedCompiler);
    /// Makes `path` the profile file: its full path when that can be found (else `path` as given),
    /// case kept, then writes the signature and version into it. False, staying with the old file,
    /// for an empty path or one that does not fit a path buffer.
    [[nodiscard]] bool switchTo(const std::string& path);
    /// Copies the current profile file byte for byte to `path`, replacing it atomically. False when
    /// the source cannot be read or the destination cannot be written.
    [[nodiscard]] bool copyTo(const std::string& path) const;

    // ---- GENERAL ----

    std::string signature() const;
    [[nodiscard]] bool setSignature(const std::string& value);
    int versionNumber() const;
    [[nodiscard]] bool setVersionNumber(int value);
    int screenX() const;
    [[nodiscard]] bool setScreenX(int value);
    int screenY() const;
    [[nodiscard]] bool setScreenY(int value);
    int screenWidth() const;
    [[nodiscard]] bool setScreenWidth(int value);
    int screenHeight() const;
    [[nodiscard]] bool setScreenHeight(int value);
    bool regularExpressionSearch() const;
    [[nodiscard]] bool setRegularExpressionSearch(bool value);
    bool caseSensitiveSearch() const;
    [[nodiscard]] bool setCaseSensitiveSearch(bool value);
    bool shortestMatchSearch() const;
    [[nodiscard]] bool setShortestMatchSearch(bool value);
    bool searchVisibleOnly() const;
    [[nodiscard]] bool setSearchVisibleOnly(bool value);
    bool processBackgroundInitially() const;
    [[nodiscard]] bool setProcessBackgroundInitially(bool value);
    bool deleteSymbolListBeforeProcess() const;
    [[nodiscard]] bool setDeleteSymbolListBeforeProcess(bool value);
    bool deleteSymbolListAfterProcess() const;
    [[nodiscard]] bool setDeleteSymbolListAfterProcess(bool value);
    bool allowEdit() const;
    [[nodiscard]] bool setAllowEdit(bool value);
    bool autoFillBrowseListBox() const;
    [[nodiscard]] bool setAutoFillBrowseListBox(bool value);
    bool openWithNewWindow() const;
    [[nodiscard]] bool setOpenWithNewWindow(bool value);
    /// Opening or saving a C or C++ file runs the pass with the profile's options, no dialog.
    bool preprocessOnOpen() const;
    [[nodiscard]] bool setPreprocessOnOpen(bool value);
    /// A search that finds nothing says so in a box, not only on the status line.
    bool notFoundBox() const;
    [[nodiscard]] bool setNotFoundBox(bool value);
    /// Brought into 2..3840, the bucket counts a symbol table can have.
    int symbolHashTableSize() const;
    /// Refuses a value outside 2..3840.
    [[nodiscard]] bool setSymbolHashTableSize(int value);
    /// Empty means "*.txt".
    std::string fileFilter() const;
    [[nodiscard]] bool setFileFilter(const std::string& value);
    /// The change counter of the recent-file list; it wraps at 16 bits.
    std::uint16_t recentFileListTimeStamp() const;
    [[nodiscard]] bool setRecentFileListTimeStamp(std::uint16_t value);
    /// As stored; `recentCount` gives the number of entries in use.
    int numberOfRecentFiles() const;
    [[nodiscard]] bool setNumberOfRecentFiles(int value);
    /// `RecentFile0` (the most recent) to `RecentFile4`; "" for an index outside 0..4.
    std::string recentFile(int index) const;
    [[nodiscard]] bool setRecentFile(int index, const std::string& path);

    // ---- VIEW ----

    bool showSearchBar() const;
    [[nodiscard]] bool setShowSearchBar(bool value);
    bool showToolBar() const;
    [[nodiscard]] bool setShowToolBar(bool value);
    bool showLineNumberings() const;
    [[nodiscard]] bool setShowLineNumberings(bool value);
    bool showBlockNestings() const;
    [[nodiscard]] bool setShowBlockNestings(bool value);
    bool showFileListBar() const;
    [[nodiscard]] bool setShowFileListBar(bool value);
    bool showTabs() const;
    [[nodiscard]] bool setShowTabs(bool value);
    /// The default 8 for a stored value of 0 or less, which could not divide a length.
    int nestingsPerInch() const;
    /// Refuses a value of 0 or less.
    [[nodiscard]] bool setNestingsPerInch(int value);
    bool showComplete() const;
    [[nodiscard]] bool setShowComplete(bool value);
    /// The default 8 for a stored value outside 1..20.
    int tabSize() const;
    /// Refuses a value outside 1..20.
    [[nodiscard]] bool setTabSize(int value);
    /// The default 8 for a stored value outside 1..20.
    int newTabSize() const;
    [[nodiscard]] bool setNewTabSize(int value);

    // ---- PROCESS ----

    std::string workingDirectory() const;
    [[nodiscard]] bool setWorkingDirectory(const std::string& value);
    bool processIncludedFiles() const;
    [[nodiscard]] bool setProcessIncludedFiles(bool value);
    bool processSystemIncludedFiles() const;
    [[nodiscard]] bool setProcessSystemIncludedFiles(bool value);
    bool doPreincludeFile() const;
    [[nodiscard]] bool setDoPreincludeFile(bool value);
    std::string preincludeFile() const;
    [[nodiscard]] bool setPreincludeFile(const std::string& value);
    /// Directories separated by ";".
    std::string includeDirectories() const;
    [[nodiscard]] bool setIncludeDirectories(const std::string& value);
    std::string userDefines() const;
    [[nodiscard]] bool setUserDefines(const std::string& value);
    std::string userUndefines() const;
    [[nodiscard]] bool setUserUndefines(const std::string& value);
    /// A compiler command whose predefined macros and search list a run takes; empty: the
    /// predefines library's compiler system.
    std::string installedCompiler() const;
    [[nodiscard]] bool setInstalledCompiler(const std::string& value);
    /// Take a file's entry of a compile_commands.json found near it.
    bool useCompileCommands() const;
    [[nodiscard]] bool setUseCompileCommands(bool value);

    // ---- FONT ----

    bool fontDataSet() const;
    [[nodiscard]] bool setFontDataSet(bool value);
    int fontHeight() const;
    [[nodiscard]] bool setFontHeight(int value);
    int fontWidth() const;
    [[nodiscard]] bool setFontWidth(int value);
    int fontWeight() const;
    [[nodiscard]] bool setFontWeight(int value);
    int fontItalic() const;
    /// Refuses a value other than 0 or 1.
    [[nodiscard]] bool setFontItalic(int value);
    std::string fontName() const;
    [[nodiscard]] bool setFontName(const std::string& value);
    /// The chosen view font, or none when `FontDataSet` is false (the system fixed font).
    std::optional<LogicalFont> loadFont() const;
    /// Writes the font and `FontDataSet` = T; refuses a face name that is too long, writing nothing.
    [[nodiscard]] bool saveFont(const LogicalFont& font);

    // ---- COLOR ----

    bool useBackgroundColors() const;
    [[nodiscard]] bool setUseBackgroundColors(bool value);
    ColorRef normalBackgroundText() const;
    [[nodiscard]] bool setNormalBackgroundText(ColorRef value);
    ColorRef hiddenBackgroundText() const;
    [[nodiscard]] bool setHiddenBackgroundText(ColorRef value);
    ColorRef blockedNormalBackgroundText() const;
    [[nodiscard]] bool setBlockedNormalBackgroundText(ColorRef value);
    ColorRef blockedHiddenBackgroundText() const;
    [[nodiscard]] bool setBlockedHiddenBackgroundText(ColorRef value);
    ColorRef specialText() const;
    [[nodiscard]] bool setSpecialText(ColorRef value);
    ColorRef normalText() const;
    [[nodiscard]] bool setNormalText(ColorRef value);
    ColorRef hiddenText() const;
    [[nodiscard]] bool setHiddenText(ColorRef value);
    ColorRef commentText() const;
    [[nodiscard]] bool setCommentText(ColorRef value);
    ColorRef blockedNormalText() const;
    [[nodiscard]] bool setBlockedNormalText(ColorRef value);
    ColorRef blockedHiddenText() const;
    [[nodiscard]] bool setBlockedHiddenText(ColorRef value);
    ColorRef blockedCommentText() const;
    [[nodiscard]] bool setBlockedCommentText(ColorRef value);
    ColorRef normalLineNumber() const;
    [[nodiscard]] bool setNormalLineNumber(ColorRef value);
    ColorRef hiddenLineNumber() const;
    [[nodiscard]] bool setHiddenLineNumber(ColorRef value);
    ColorRef blockedNormalLineNumber() const;
    [[nodiscard]] bool setBlockedNormalLineNumber(ColorRef value);
    ColorRef blockedHiddenLineNumber() const;
    [[nodiscard]] bool setBlockedHiddenLineNumber(ColorRef value);

    // ---- PRINT ----

    /// `kPortrait` or `kLandscape`; any other stored value reads as portrait.
    int orientation() const;
    /// Refuses a value other than `kPortrait` and `kLandscape`.
    [[nodiscard]] bool setOrientation(int value);
    std::string printerDriverName() const;
    [[nodiscard]] bool setPrinterDriverName(const std::string& value);
    std::string printerDeviceName() const;
    [[nodiscard]] bool setPrinterDeviceName(const std::string& value);
    std::string printerPortName() const;
    [[nodiscard]] bool setPrinterPortName(const std::string& value);
    int xGap() const;
    [[nodiscard]] bool setXGap(int value);
    int yGap() const;
    [[nodiscard]] bool setYGap(int value);
    int leftMargin() const;
    [[nodiscard]] bool setLeftMargin(int value);
    int topMargin() const;
    [[nodiscard]] bool setTopMargin(int value);
    int rightMargin() const;
    [[nodiscard]] bool setRightMargin(int value);
    int bottomMargin() const;
    [[nodiscard]] bool setBottomMargin(int value);
    bool blackAndWhitePrinting() const;
    [[nodiscard]] bool setBlackAndWhitePrinting(bool value);
    bool strikeoutHiddenLines() const;
    [[nodiscard]] bool setStrikeoutHiddenLines(bool value);
    bool oneUp() const;
    [[nodiscard]] bool setOneUp(bool value);
    bool twoUp() const;
    [[nodiscard]] bool setTwoUp(bool value);
    bool fourUp() const;
    [[nodiscard]] bool setFourUp(bool value);
    bool confirm() const;
    [[nodiscard]] bool setConfirm(bool value);
    bool defaultWidth() const;
    [[nodiscard]] bool setDefaultWidth(bool value);
    int maxWidth() const;
    [[nodiscard]] bool setMaxWidth(int value);
    int minWidth() const;
    [[nodiscard]] bool setMinWidth(int value);

    PrinterMode loadPrinterMode() const;
    [[nodiscard]] bool savePrinterMode(const PrinterMode& mode);
    /// The chosen printer, or none when no printer name is stored.
    std::optional<PrinterNames> loadPrinterNames() const;
    /// Refuses names that are too long, writing nothing.
    [[nodiscard]] bool savePrinterNames(const PrinterNames& names);

    // ---- The main window ----

    /// The stored rectangle, or none when its width or height is 0 or less.
    std::optional<FrameRect> loadFrameRect() const;
    [[nodiscard]] bool saveFrameRect(const FrameRect& rect);

    // ---- Recent files (at most five, entry 0 the most recent; paths compare exactly) ----

    /// `NumberOfRecentFiles` brought into 0..5.
    int recentCount() const;
    /// Entry `index`, or "" when the index is not below `recentCount`.
    std::string recentEntry(int index) const;
    /// Puts `path` in front, moving it there when it is listed and dropping the oldest entry
    /// when the list is full. False for a path that does not fit a path buffer.
    [[nodiscard]] bool addRecent(const std::string& path);
    /// Takes `path` out of the list when it is there; the count is rewritten in every case.
    [[nodiscard]] bool removeRecent(const std::string& path);
    /// Whether the list changed since `clearRecentChanged`, here or in another running program.
    bool recentChanged();
    void clearRecentChanged();
    /// Marks the list changed here and bumps the time stamp, so that other programs notice too.
    void markRecentChanged();

private:
    std::optional<std::string> path_;
    bool recentChanged_ = true;
    std::uint16_t lastSeenTimeStamp_ = 0;
};

/// The process's profile, created at its first use and living to the end of the run.
Profile& profile();

} // namespace znl
