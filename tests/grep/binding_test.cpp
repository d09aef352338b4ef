// The client's binding of libZNLREG, and the library's own start binding libZNLRE: libraries that
// lack a function or refuse the version are refused with their messages and unloaded again.
#include "viewer/shell/grep_engine_binding.h"

#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace znl {
namespace {

// With RTLD_NOLOAD, dlopen hands out a handle only when the library is already in the process, so
// asking never loads it. A handle it does give counts as one more reference, which dlclose must
// return, or the question itself would keep the library loaded.
bool stillLoaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

TEST(GrepEngineBinding, LoadsTheLibraryBesideThePrograms) {
    EXPECT_EQ(GrepEngineBinding::defaultLibraryPath(), std::filesystem::path(ZNL_GREP_LIBRARY).string());
    GrepEngineBinding binding;
    EXPECT_FALSE(binding.isLoaded());
    ASSERT_EQ(binding.load(), nullptr);
    EXPECT_TRUE(binding.isLoaded());
    EXPECT_EQ(binding.REGGetVersion(), 0x0210u);
    grep::Session* session = binding.REGCreateSession();
    ASSERT_NE(session, nullptr);
    EXPECT_STREQ(binding.REGSetPattern(session, "x"), "x");
    binding.REGDeleteSession(session);
    binding.unload();
    EXPECT_FALSE(binding.isLoaded());
}

TEST(GrepEngineBinding, RefusedLibrariesAreUnloadedAndALaterLoadTriesAgain) {
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {ZNL_GREP_STUB_LACKING, "Failed to load function REGTimeSlice!"},
        {ZNL_GREP_STUB_REFUSING, "RE Grep DLL is rather new!"},
        {"/nowhere/libZNLREG.so", "Failed to load ZNLREG.dll!"},
        {"libZNLREG.so", "Failed to load ZNLREG.dll!"}, // never searched for
    };
    // One binding serves all rows: the default load at the end of each row shows that a refusal
    // leaves it usable, and the unload readies it for the next.
    GrepEngineBinding binding;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(binding.load(c.path), c.message);
        EXPECT_FALSE(binding.isLoaded());
        // Asked before the default load below, since the bare name in the last row could otherwise
        // be answered by the library which that load brings in.
        EXPECT_FALSE(stillLoaded(c.path));
        EXPECT_EQ(binding.load(), nullptr);
        binding.unload();
    }
}

/// A copy of libZNLREG in a directory of its own, beside `regexLibrary` as libZNLRE.so or alone.
std::string isolatedGrepLibrary(const testing::TempDir& dir, const char* regexLibrary) {
    const std::string copy = dir.file("libZNLREG.so");
    // A copy is a different file to the loader, so its start runs afresh although the original is
    // already loaded.
    std::filesystem::copy_file(ZNL_GREP_LIBRARY, copy);
    if (regexLibrary)
        std::filesystem::copy_file(regexLibrary, dir.file("libZNLRE.so"));
    return copy;
}

TEST(GrepEngineBinding, TheLibrarysStartRefusesWithoutAWholeRegexLibrary) {
    // Declared outside the loop, so the whole library stays loaded while the copies come and go.
    GrepEngineBinding keepsDependenciesLoaded;
    ASSERT_EQ(keepsDependenciesLoaded.load(), nullptr);
    struct Case {
        const char* regexLibrary;
        const char* box;
    } cases[] = {
        {nullptr, "ZNLREG.dll: Failed to load ZNLRE.dll!"},
        {ZNL_REGEX_STUB_LACKING, "ZNLREG.dll: Failed to load function REDeleteReplaceString!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // A new directory for each row: a regex library copied for one row must not be found by
        // another, and copy_file fails when its target exists.
        testing::TempDir dir;
        testing::ScriptedUi ui;
        const std::string copy = isolatedGrepLibrary(dir, c.regexLibrary);
        GrepEngineBinding binding;
        EXPECT_STREQ(binding.load(copy), "Failed to load ZNLREG.dll!");
        EXPECT_FALSE(binding.isLoaded());
        // The binding reports only that the load failed; the reason comes from the library's own
        // start, as a box that the scripted interface records.
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{c.box});
        EXPECT_FALSE(stillLoaded(copy));
    }
}

} // namespace
} // namespace znl
