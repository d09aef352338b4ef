// The "CompilerSystem" keys on top of the private-profile operations.
#include "predefines/compiler_settings.h"

#include "platform/core/private_profile.h"

namespace znl::predefines {

// Maps typed settings to text keys in one section of a profile file. Two private helpers supply
// the section and file name, and the getters and setters add the key and any conversion. The
// object holds only the profile name, which is why even the setters are const.
std::string CompilerSettings::read(const char* key, const char* defaultValue) const {
    return getPrivateProfileString(kSettingsSection, key, defaultValue, profile_.c_str());
}

bool CompilerSettings::write(const char* key, const std::string& value) const {
    return writePrivateProfileString(kSettingsSection, key, value.c_str(), profile_.c_str());
}

const CompilerSystem& CompilerSettings::chosenSystem() const { return systemNamed(read(kSystemKindKey)); }

bool CompilerSettings::setChosenSystem(const CompilerSystem& system) const {
    // The display name is what gets stored, so renaming a table entry makes profiles that hold the
    // old name read as no system.
    return write(kSystemKindKey, system.name);
}

std::string CompilerSettings::borlandConfigurationFile() const { return read(kBorlandConfigurationKey); }

bool CompilerSettings::setBorlandConfigurationFile(const std::string& path) const {
    return write(kBorlandConfigurationKey, path);
}

std::string CompilerSettings::userDefines() const { return read(kUserDefinesKey); }

bool CompilerSettings::setUserDefines(const std::string& defines) const { return write(kUserDefinesKey, defines); }

std::string CompilerSettings::visualCppMakeFile() const { return read(kMakeFileKey); }

bool CompilerSettings::setVisualCppMakeFile(const std::string& path) const { return write(kMakeFileKey, path); }

// The comparison is exact: "t" or "TRUE" counts as release.
bool CompilerSettings::visualCppDebugVersion() const { return read(kDebugVersionKey, "T") == "T"; }

bool CompilerSettings::setVisualCppDebugVersion(bool debug) const { return write(kDebugVersionKey, debug ? "T" : "F"); }

} // namespace znl::predefines
