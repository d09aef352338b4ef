// The per-test profile and its keys.
#include "tests/predefines/predefines_fixture.h"

#include "platform/core/private_profile.h"
#include "predefines/predefines.h"

#include <cstdlib>

namespace znl::testing {

namespace {
constexpr const char* kConfigHome = "XDG_CONFIG_HOME";
constexpr const char* kSection = "CompilerSystem";
} // namespace

// Redirects the configuration directory before the test body runs. The old value is copied first,
// because setenv may invalidate the pointer that getenv returned.
PredefinesTest::PredefinesTest() {
    if (const char* saved = std::getenv(kConfigHome))
        savedConfigHome_ = saved;
    ::setenv(kConfigHome, temp.file("config").c_str(), 1);
}

// A variable that was not set before is removed again and not left empty, so later tests in the
// process find the environment as it was.
PredefinesTest::~PredefinesTest() {
    if (savedConfigHome_)
        ::setenv(kConfigHome, savedConfigHome_->c_str(), 1);
    else
        ::unsetenv(kConfigHome);
}

std::string PredefinesTest::profileFile() const { return temp.file("config/zanola/zanola.ini"); }

void PredefinesTest::setKey(const char* key, const char* value) const {
    ASSERT_TRUE(writePrivateProfileString(kSection, key, value, kProfile));
}

std::optional<std::string> PredefinesTest::key(const char* key) const {
    // A default that no test stores, so an absent key can be told from a key with an empty value.
    constexpr const char* kAbsent = "\x01<absent>";
    std::string value = getPrivateProfileString(kSection, key, kAbsent, kProfile);
    if (value == kAbsent)
        return std::nullopt;
    return value;
}

std::optional<std::string> PredefinesTest::defineString(const char* source) const {
    // The text is copied before the free call because the library reuses one buffer for its
    // results.
    const char* defines = ZNLCREATEDEFINESTRING(kProfile, source);
    std::optional<std::string> copy;
    if (defines)
        copy = defines;
    ZNLFREEDEFINESTRING();
    return copy;
}

} // namespace znl::testing
