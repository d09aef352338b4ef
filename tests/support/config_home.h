// Points the configuration directory (and so the default profile files) somewhere else for a while;
// the viewer's socket directory likewise.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace znl::testing {

/// Sets an environment variable for its lifetime and restores the previous value afterwards.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            previous_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironmentVariable() {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

/// XDG_CONFIG_HOME, so that tests never touch the user's own profile.
class ScopedConfigHome : public ScopedEnvironmentVariable {
public:
    explicit ScopedConfigHome(const std::string& directory) : ScopedEnvironmentVariable("XDG_CONFIG_HOME", directory) {}
};

/// XDG_RUNTIME_DIR, so that tests never meet a viewer the user runs, nor each other.
class ScopedRuntimeDir : public ScopedEnvironmentVariable {
public:
    explicit ScopedRuntimeDir(const std::string& directory) : ScopedEnvironmentVariable("XDG_RUNTIME_DIR", directory) {}
};

} // namespace znl::testing
