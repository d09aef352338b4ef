// A profile of its own for every test: the Windows directory points into a temporary directory,
// and every box the library shows is recorded.
#pragma once

#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace znl::testing {

class PredefinesTest : public ::testing::Test {
protected:
    /// The profile by the name the viewer passes: it lives in the Windows directory.
    static constexpr const char* kProfile = "zanola.ini";

    PredefinesTest();
    ~PredefinesTest() override;

    /// The full path of the profile file.
    std::string profileFile() const;
    void setKey(const char* key, const char* value) const;
    /// The key's value in "CompilerSystem", or none when the key is absent.
    std::optional<std::string> key(const char* key) const;

    /// `ZNLCREATEDEFINESTRING` for `source`, copied; none for a null result.
    std::optional<std::string> defineString(const char* source) const;

    TempDir temp;
    ScriptedUi ui;

private:
    std::optional<std::string> savedConfigHome_;
};

} // namespace znl::testing
