// The profile file in use, its signature and version, the records of several keys and the recent list.
#include "settings/profile.h"

#include "platform/core/private_profile.h"
#include "settings/profile_keys.h"

#include <algorithm>

namespace znl {

using namespace profile_keys;
using profile_values::read;
using profile_values::write;

using profile_values::fits;

namespace {

/// A file the user chose, as the private-profile operations must see it: a bare name there would
/// mean the Windows directory, but the user meant the current one.
std::string chosenFile(const std::string& path) {
    std::string full = fullPath(path).value_or(path);
    return full.find('/') == std::string::npos ? "./" + full : full;
}

} // namespace

// ---- The profile file ----

std::string Profile::profileName() const { return path_ ? *path_ : kDefaultProfileName; }

std::optional<std::string> Profile::defaultProfilePath() {
    const auto directory = windowsDirectory();
    if (!directory)
        return std::nullopt;
    return joinPath(*directory, kDefaultProfileName);
}

bool Profile::hasSignature(const std::string& path) {
    // The question is about the file the user just chose, as it is now. Only the beginning
    // counts, so the signature is read whole rather than through its buffer.
    const std::string file = chosenFile(path);
    checkPrivateProfile(file.c_str());
    const std::string value = getPrivateProfileString(kSignature.section, kSignature.name, "", file.c_str());
    return value.starts_with(kSignatureText);
}

bool Profile::writeSignature() { return setSignature(kSignatureText); }

bool Profile::isFirstRun() const { return versionNumber() < kVersion; }

bool Profile::writeVersion() { return setVersionNumber(kVersion); }

bool Profile::writeNewProfileDefaults(const std::string& installedCompiler) {
    const std::string file = profileName();
    const auto unset = [&file](const auto& key) {
        // No stored value reads back as a default that no value can have.
        return getPrivateProfileString(key.section, key.name, "\x01", file.c_str()) == "\x01";
    };
    bool written = true;
    if (!installedCompiler.empty() && unset(profile_keys::kInstalledCompiler))
        written = setInstalledCompiler(installedCompiler) && written;
    if (unset(profile_keys::kProcessIncludedFiles))
        written = setProcessIncludedFiles(true) && written;
    if (unset(profile_keys::kProcessSystemIncludedFiles))
        written = setProcessSystemIncludedFiles(true) && written;
    if (unset(profile_keys::kStrikeoutHiddenLines))
        written = setStrikeoutHiddenLines(true) && written;
    return written;
}

bool Profile::switchTo(const std::string& path) {
    if (path.empty())
        return false;
    std::string full = chosenFile(path);
    if (full.size() >= kPathLimit)
        return false;
    path_ = std::move(full);
    // The marks only tell a later switch that the file is ours. A file the user chose although it
    // may only be read is still read from, and a setting changed in it reports the failed write.
    (void)writeSignature();
    (void)writeVersion();
    return true;
}

bool Profile::copyTo(const std::string& path) const {
    const auto source = path_ ? path_ : defaultProfilePath();
    return source && copyPrivateProfile(source->c_str(), chosenFile(path).c_str());
}

// ---- Records ----

std::optional<LogicalFont> Profile::loadFont() const {
    const std::string file = profileName();
    if (!read(file, kFontDataSet))
        return std::nullopt;
    LogicalFont font;
    font.height = read(file, kFontHeight);
    font.width = read(file, kFontWidth);
    font.weight = read(file, kFontWeight);
    font.italic = read(file, kFontItalic) != 0;
    font.faceName = read(file, kFontName);
    return font;
}

bool Profile::saveFont(const LogicalFont& font) {
    if (!fits(font.faceName, kFontNameLimit))
        return false;
    const std::string file = profileName();
    bool ok = write(file, kFontHeight, font.height);
    ok = write(file, kFontWidth, font.width) && ok;
    ok = write(file, kFontWeight, font.weight) && ok;
    ok = write(file, kFontItalic, font.italic ? 1 : 0) && ok;
    ok = write(file, kFontName, font.faceName) && ok;
    return write(file, kFontDataSet, true) && ok;
}

PrinterMode Profile::loadPrinterMode() const { return PrinterMode{orientation()}; }

bool Profile::savePrinterMode(const PrinterMode& mode) { return setOrientation(mode.orientation); }

std::optional<PrinterNames> Profile::loadPrinterNames() const {
    PrinterNames names{printerDriverName(), printerDeviceName(), printerPortName()};
    // Qt names a printer without a driver or port, so the device name alone makes a choice.
    if (names.device.empty())
        return std::nullopt;
    return names;
}

bool Profile::savePrinterNames(const PrinterNames& names) {
    if (!fits(names.driver, kPrinterNameLimit) || !fits(names.device, kPrinterNameLimit) ||
        !fits(names.port, kPrinterNameLimit))
        return false;
    bool ok = setPrinterDriverName(names.driver);
    ok = setPrinterDeviceName(names.device) && ok;
    return setPrinterPortName(names.port) && ok;
}

std::optional<FrameRect> Profile::loadFrameRect() const {
    const FrameRect rect{screenX(), screenY(), screenWidth(), screenHeight()};
    if (rect.width <= 0 || rect.height <= 0)
        return std::nullopt;
    return rect;
}

bool Profile::saveFrameRect(const FrameRect& rect) {
    bool ok = setScreenX(rect.left);
    ok = setScreenY(rect.top) && ok;
    ok = setScreenWidth(rect.width) && ok;
    return setScreenHeight(rect.height) && ok;
}

// ---- Recent files ----

int Profile::recentCount() const { return std::clamp(numberOfRecentFiles(), 0, kMaxRecentFiles); }

std::string Profile::recentEntry(int index) const {
    return index >= 0 && index < recentCount() ? recentFile(index) : std::string();
}

bool Profile::removeRecent(const std::string& path) {
    int count = recentCount();
    for (int i = 0; i < count; ++i) {
        if (recentFile(i) != path)
            continue;
        markRecentChanged();
        bool written = true;
        for (int k = i; k < count - 1; ++k)
            written &= setRecentFile(k, recentFile(k + 1));
        return setNumberOfRecentFiles(count - 1) && written;
    }
    return setNumberOfRecentFiles(count);
}

bool Profile::addRecent(const std::string& path) {
    if (path.empty() || !fits(path, kPathLimit))
        return false;
    markRecentChanged();
    // A stored count above five counts as five here as it does for the menu, so that a damaged
    // count cannot make an add forget the entries the menu shows.
    const int count = recentCount();
    int moved = count == kMaxRecentFiles ? count - 1 : count; // the oldest falls off a full list
    int newCount = moved + 1;
    for (int i = 0; i < count; ++i)
        if (recentFile(i) == path) {
            moved = i;
            newCount = count;
            break;
        }
    bool written = true;
    for (int k = moved; k >= 1; --k)
        written &= setRecentFile(k, recentFile(k - 1));
    written &= setRecentFile(0, path);
    return setNumberOfRecentFiles(newCount) && written;
}

bool Profile::recentChanged() {
    if (!recentChanged_ && recentFileListTimeStamp() != lastSeenTimeStamp_)
        recentChanged_ = true;
    return recentChanged_;
}

void Profile::clearRecentChanged() {
    recentChanged_ = false;
    lastSeenTimeStamp_ = recentFileListTimeStamp();
}

void Profile::markRecentChanged() {
    recentChanged_ = true;
    lastSeenTimeStamp_ = recentFileListTimeStamp();
    // The stamp only makes other running copies rebuild their File menu; this copy's flag is set
    // either way, and the entries of a changed list are written by the caller, which reports them.
    (void)setRecentFileListTimeStamp(static_cast<std::uint16_t>(lastSeenTimeStamp_ + 1));
}

Profile& profile() {
    static Profile instance;
    return instance;
}

} // namespace znl
