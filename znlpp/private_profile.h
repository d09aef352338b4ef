// A profile file of znlpp's own, so that a run never reads or writes the user's settings files.
#pragma once

#include <optional>
#include <string>

namespace znl::pp {

/// A fresh temporary directory holding the profile file the process uses while it lives, with the
/// configuration directory (and so the default and system profiles) pointed into it as well: the
/// run and the libraries may write settings without touching any file of the user. The directory
/// and everything in it go when the object is destroyed.
class PrivateProfile {
public:
    PrivateProfile() = default;
    ~PrivateProfile();
    PrivateProfile(const PrivateProfile&) = delete;
    PrivateProfile& operator=(const PrivateProfile&) = delete;

    /// Creates the directory and the profile, a byte-for-byte copy of `source` (read only) when
    /// one is given, and makes it the process's profile. False with `problem` set on failure.
    bool create(const std::optional<std::string>& source, std::string& problem);

    /// The profile file's full path.
    const std::string& path() const { return path_; }

private:
    std::string directory_;
    std::string path_;
};

} // namespace znl::pp
