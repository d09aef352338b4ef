// Handing the profile's tab size and recent-file list to the text documents.
#include "preprocess/profile_document_settings.h"

#include "settings/profile.h"

namespace znl {

namespace {
class ProfileDocumentSettings final : public DocumentSettings {
public:
    // The profile keeps the tab size within 1 to 20.
    std::uint32_t tabSize() const override { return static_cast<std::uint32_t>(profile().tabSize()); }
    bool addRecent(const std::string& path) override { return profile().addRecent(path); }
    bool removeRecent(const std::string& path) override { return profile().removeRecent(path); }
    std::string recentListFile() const override {
        if (const auto& chosen = profile().profilePath())
            return *chosen;
        return Profile::defaultProfilePath().value_or(profile().profileName());
    }
};
} // namespace

DocumentSettings& profileDocumentSettings() {
    static ProfileDocumentSettings settings;
    return settings;
}

} // namespace znl
