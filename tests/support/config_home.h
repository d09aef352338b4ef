// Points the configuration directory (and so the default profile files) somewhere else for a while.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace znl::testing {

/// Sets XDG_CONFIG_HOME for its lifetime and restores the previous value afterwards, so that tests
/// never touch the user's own profile.
class ScopedConfigHome {
public:
    explicit ScopedConfigHome(const std::string& directory) {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            previous_ = old;
        ::setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    }
    ~ScopedConfigHome() {
        if (previous_)
            ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

private:
    std::optional<std::string> previous_;
};

} // namespace znl::testing
