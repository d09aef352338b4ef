// The library's settings: the keys of the section "CompilerSystem" in the profile file a client names.
#pragma once

#include "predefines/compiler_systems.h"

#include <string>

namespace znl::predefines {

inline constexpr const char* kSettingsSection = "CompilerSystem";
// Its keys, which clients that set the library up without its dialogs write as well.
inline constexpr const char* kSystemKindKey = "SystemKind";
inline constexpr const char* kBorlandConfigurationKey = "TCConfigurationFile";
inline constexpr const char* kUserDefinesKey = "UserDefines";
inline constexpr const char* kMakeFileKey = "MSVCMakeFile";
inline constexpr const char* kDebugVersionKey = "MSVCDebugVersion";

/// Reads and writes one profile file's keys, each call on the file itself (no cache), so that the
/// dialogs and the recipes always see what another program wrote meanwhile. Setters answer false
/// when the file could not be written; the file then stays as it was.
class CompilerSettings {
public:
    explicit CompilerSettings(const char* profile) : profile_(profile ? profile : "") {}

    const std::string& profile() const { return profile_; }

    /// "SystemKind"; absent or unknown means no compiler system.
    const CompilerSystem& chosenSystem() const;
    [[nodiscard]] bool setChosenSystem(const CompilerSystem& system) const;

    /// "TCConfigurationFile": the Borland configuration file, a path used as it stands.
    std::string borlandConfigurationFile() const;
    [[nodiscard]] bool setBorlandConfigurationFile(const std::string& path) const;

    /// "UserDefines": the define string of the "<user defined>" system.
    std::string userDefines() const;
    [[nodiscard]] bool setUserDefines(const std::string& defines) const;

    /// "MSVCMakeFile": the Visual C++ make file, a path used as it stands.
    std::string visualCppMakeFile() const;
    [[nodiscard]] bool setVisualCppMakeFile(const std::string& path) const;

    /// "MSVCDebugVersion": "T" (also when absent) picks the debug flags, anything else the release flags.
    bool visualCppDebugVersion() const;
    [[nodiscard]] bool setVisualCppDebugVersion(bool debug) const;

private:
    std::string read(const char* key, const char* defaultValue = "") const;
    [[nodiscard]] bool write(const char* key, const std::string& value) const;

    std::string profile_;
};

} // namespace znl::predefines
