// A profile whose Windows directory lies in a fresh temporary directory.
#pragma once

#include "platform/core/private_profile.h"
#include "settings/profile.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace znl::testing {

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfigHome_ = old;
        ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    }
    ~ProfileTest() override {
        if (oldConfigHome_)
            ::setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    /// The raw value of a key in the profile's current file, or "<missing>".
    std::string stored(const char* section, const char* key) const {
        return getPrivateProfileString(section, key, "<missing>", profile.profileName().c_str());
    }
    bool store(const char* section, const char* key, const char* value) {
        return writePrivateProfileString(section, key, value, profile.profileName().c_str());
    }

    TempDir dir;
    Profile profile;

private:
    std::optional<std::string> oldConfigHome_;
};

} // namespace znl::testing
