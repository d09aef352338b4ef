// A profile whose Windows directory lies in a fresh temporary directory.
#pragma once

#include "platform/core/private_profile.h"
#include "settings/profile.h"
#include "tests/support/config_home.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace znl::testing {

class ProfileTest : public ::testing::Test {
protected:
    /// The raw value of a key in the profile's current file, or "<missing>".
    std::string stored(const char* section, const char* key) const {
        return getPrivateProfileString(section, key, "<missing>", profile.profileName().c_str());
    }
    bool store(const char* section, const char* key, const char* value) {
        return writePrivateProfileString(section, key, value, profile.profileName().c_str());
    }

    TempDir dir;

private:
    ScopedConfigHome configHome_{dir.file("config")};

protected:
    Profile profile;
};

} // namespace znl::testing
