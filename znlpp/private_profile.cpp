// The temporary directory of znlpp's own profile, and pointing the settings at it.
#include "znlpp/private_profile.h"

#include "platform/core/paths.h"
#include "platform/core/private_profile.h"
#include "settings/profile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace znl::pp {

PrivateProfile::~PrivateProfile() {
    if (directory_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

bool PrivateProfile::create(const std::optional<std::string>& source, std::string& problem) {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = joinPath(temporary && *temporary ? temporary : "/tmp", "znlpp-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        problem = "cannot create a temporary directory in " + std::string(directoryPart(pattern)) + ": " +
                  std::strerror(errno);
        return false;
    }
    directory_ = pattern;
    path_ = joinPath(directory_, Profile::kDefaultProfileName);
    // Whatever reaches for the default or the system profile from now on finds them here.
    ::setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
    if (source && !copyPrivateProfile(source->c_str(), path_.c_str())) {
        problem = "cannot read the profile " + *source;
        return false;
    }
    if (!profile().switchTo(path_)) {
        problem = "cannot use the profile copy " + path_;
        return false;
    }
    return true;
}

} // namespace znl::pp
