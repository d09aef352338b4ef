// The temporary configuration directory of znlpp and the copy of the user's profile in it.
#include "znlpp/isolated_config_home.h"

#include "platform/core/paths.h"
#include "platform/core/private_profile.h"
#include "settings/profile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace znl::pp {

IsolatedConfigHome::~IsolatedConfigHome() {
    if (directory_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

namespace {

/// Where the directory goes: TMPDIR when the user chose one, else a memory file system when there
/// is one. Every profile write syncs its file, which costs milliseconds on a disk and nothing in
/// memory, and the files live for one run only.
std::string temporaryRoot() {
    for (const char* variable : {"TMPDIR", "XDG_RUNTIME_DIR"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
}

} // namespace

bool IsolatedConfigHome::create(const std::optional<std::string>& source, std::string& problem) {
    std::string pattern = joinPath(temporaryRoot(), "znlpp-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        problem = "cannot create a temporary directory in " + std::string(directoryPart(pattern)) + ": " +
                  std::strerror(errno);
        return false;
    }
    directory_ = pattern;
    // The default profile is then a file in it, and the run reads its settings from there: a
    // switch to another file would cost two writes of its own (signature and version).
    ::setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
    const auto profilePath = Profile::defaultProfilePath();
    std::error_code error;
    if (!profilePath || !std::filesystem::create_directory(directoryPart(*profilePath), error)) {
        problem = "cannot create the configuration directory in " + directory_;
        return false;
    }
    if (source && !copyPrivateProfile(source->c_str(), profilePath->c_str())) {
        problem = "cannot read the profile " + *source;
        return false;
    }
    return true;
}

} // namespace znl::pp
