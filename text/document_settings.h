// What a text document takes from the settings: the tab size of its text files and the list of
// recently used files. The text layer knows only this interface; the profile's lives above it.
#pragma once

#include <cstdint>
#include <string>

namespace znl {

class DocumentSettings {
public:
    /// The tab size of a new text file (1 to 20).
    virtual std::uint32_t tabSize() const = 0;
    /// Puts `path` in front of the recent-file list; false when the list could not be written.
    [[nodiscard]] virtual bool addRecent(const std::string& path) = 0;
    /// Takes `path` out of the recent-file list; false when the list could not be written.
    [[nodiscard]] virtual bool removeRecent(const std::string& path) = 0;
    /// The file the list is kept in, for the message of a failed write.
    virtual std::string recentListFile() const = 0;

protected:
    ~DocumentSettings() = default;
};

} // namespace znl
