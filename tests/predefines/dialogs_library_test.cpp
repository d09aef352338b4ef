// The split between libZNLDEF and its dialogs: the library itself loads no Qt, and a missing or
// foreign dialogs library beside it gets an error box instead of a dialog.
#include "platform/core/paths.h"
#include "predefines/predefines.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace znl::testing {
namespace {

/// The file of the libZNLDEF.so this program is linked with.
std::string linkedLibraryFile() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ZNLDEFGETVERSION), &info) || !info.dli_fname)
        return {};
    return fullPath(info.dli_fname).value_or(std::string());
}

/// What `ldd` prints for `file`: every library that loading it brings along.
std::string sharedLibrariesOf(const std::string& file) {
    std::string output;
    if (FILE* pipe = ::popen(("ldd '" + file + "'").c_str(), "r")) {
        char chunk[512];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            output.append(chunk, n);
        ::pclose(pipe);
    }
    return output;
}

TEST(PredefinesLibrary, LoadsNoQtLibrary) {
    const std::string file = linkedLibraryFile();
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(file.find('\''), std::string::npos) << file;
    std::string libraries = sharedLibrariesOf(file);
    ASSERT_NE(libraries.find("libznlplatform.so"), std::string::npos) << "ldd did not run:\n" << libraries;
    for (char& c : libraries)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(libraries.find("qt"), std::string::npos) << libraries;
}

/// A copy of libZNLDEF.so in a directory of its own, beside which its dialogs library is whatever
/// the test puts there; opened privately, so that its functions are its own, not the linked ones.
class CopiedPredefinesLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(linkedLibraryFile(), temp.file("libZNLDEF.so"));
        handle_ = dlopen(temp.file("libZNLDEF.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        setSystemData_ = reinterpret_cast<decltype(setSystemData_)>(dlsym(handle_, "ZNLSETSYSTEMDATA"));
        ASSERT_NE(setSystemData_, nullptr);
    }
    void TearDown() override {
        if (handle_)
            dlclose(handle_);
    }

    /// The directory as libZNLDEF sees its own: with its links resolved.
    std::string directory() const { return fullPath(temp.path()).value_or(temp.path()); }

    TempDir temp;
    ScriptedUi ui;
    void (*setSystemData_)(const char*, void*) = nullptr;

private:
    void* handle_ = nullptr;
};

TEST_F(CopiedPredefinesLibrary, WithoutTheDialogsLibraryAnErrorBoxSaysSoOnEveryCall) {
    const std::string expected = "ERROR: Failed to load " + joinPath(directory(), "libZNLDEFUI.so") + "!\n";
    for (int call = 0; call < 2; ++call) {
        setSystemData_("zanola.ini", nullptr);
        ASSERT_EQ(ui.boxes.size(), 1u) << call;
        EXPECT_EQ(ui.shownTexts()[0].substr(0, expected.size()), expected) << "the loader's reason follows";
        ui.takeBoxes();
    }
    EXPECT_EQ(ui.beeps, 0) << "a failed open leaves no dialog counted as open";
}

TEST_F(CopiedPredefinesLibrary, ADialogsLibraryWithoutItsEntryIsRefused) {
    // Any library without the entry will do: another copy of libZNLDEF itself.
    std::filesystem::copy_file(temp.file("libZNLDEF.so"), temp.file("libZNLDEFUI.so"));
    setSystemData_("zanola.ini", nullptr);
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Failed to load function ZNLDEFShowSystemDialog!"});
}

} // namespace
} // namespace znl::testing
