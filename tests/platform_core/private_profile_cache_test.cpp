// Profile files read once per process: getters stay off the disk, checks and writes see the changes
// of other processes.
#include "platform/core/private_profile.h"
#include "tests/support/config_home.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace znl {
namespace {

using testing::TempDir;

// Checks that a profile file is read once and then answered from memory, with the counter from
// privateProfileFileAccesses as the evidence. Changes are made in a forked child, whose copy of
// the cache is its own, so this process can learn of them only through a check or a write it makes
// itself. Each test has a temporary directory and a configuration directory inside it, which keeps
// the user's own profiles out. The last test lets reader threads run against a writer within one
// process.
class PrivateProfileCache : public ::testing::Test {
protected:
    TempDir dir;

private:
    testing::ScopedConfigHome configHome_{dir.file("config")};
};

/// Runs `change` in a child process and waits for it, as another running program would change
/// the file between two reads of this one.
void inAnotherProcess(const std::function<bool()>& change) {
    // The child starts with a copy of this process's memory, cache included; only what it does to
    // the file reaches the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running exit handlers or flushing output buffers inherited from
    // the parent, which would otherwise happen in both processes.
    if (child == 0)
        ::_exit(change() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

bool writeBytes(const std::string& path, const std::string& bytes) {
    // Mode w empties the existing file and keeps it as the same file, unlike a replacement by
    // rename.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and the close counts too, because buffered
    // bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

/// Rewrites `path` and gives it back its modification time, as a second write within the same
/// tick of the file system's clock leaves it.
bool writeKeepingTimeStamp(const std::string& path, const std::string& bytes) {
    struct stat before {};
    // The times have to be taken before the write, which changes them.
    if (::stat(path.c_str(), &before) != 0 || !writeBytes(path, bytes))
        return false;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // Only the access and modification times can be put back; the status change time still moves
    // on.
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

TEST_F(PrivateProfileCache, GettersAfterTheFirstReadTouchNoFile) {
    const std::string path = dir.write("a.ini", "[A]\nk=1\nn=42\n[B]\nx=y\n");
    const std::string missing = dir.file("missing.ini");
    // The missing file is tried as well, because its absence has to be remembered just like its
    // content.
    for (const std::string& file : {path, missing}) {
        EXPECT_EQ(getPrivateProfileString("A", "k", "-", file.c_str()), file == path ? "1" : "-");
        // Taken after the first getter, which is allowed to read the file.
        const std::uint64_t before = privateProfileFileAccesses();
        for (int i = 0; i < 3; ++i) {
            getPrivateProfileString("A", "k", "-", file.c_str());
            getPrivateProfileInt("A", "n", 0, file.c_str());
            getPrivateProfileString("A", nullptr, "", file.c_str());
            privateProfileKeys("B", file.c_str());
            privateProfileSections(file.c_str());
        }
        EXPECT_EQ(privateProfileFileAccesses(), before) << file;
    }
    // The system profile and bare names in the Windows directory are cached alike.
    ASSERT_TRUE(writeProfileString("S", "k", "v"));
    const std::uint64_t before = privateProfileFileAccesses();
    EXPECT_EQ(getProfileString("S", "k", ""), "v");
    // The value v holds no digits, so the caller's default of 7 comes back.
    EXPECT_EQ(getProfileInt("S", "k", 7), 7);
    EXPECT_EQ(privateProfileFileAccesses(), before);
}

TEST_F(PrivateProfileCache, AnotherProcessesChangeIsSeenAtTheNextCheck) {
    const std::string path = dir.file("shared.ini");
    struct Case {
        const char* name;
        const char* before; ///< the file when this process reads it, null: missing
        std::function<bool()> change;
        const char* expected; ///< the value of A/k after the check
    } cases[] = {
        {"written by the profile operations", "[A]\nk=1\n",
         [&] { return writePrivateProfileString("A", "k", "2", path.c_str()); }, "2"},
        {"rewritten in place, same size", "[A]\nk=1\n", [&] { return writeBytes(path, "[A]\nk=3\n"); }, "3"},
        {"rewritten in place, size and time stamp kept (within one tick of the clock)", "[A]\nk=1\n",
         [&] { return writeKeepingTimeStamp(path, "[A]\nk=6\n"); }, "6"},
        {"rewritten in place, other size", "[A]\nk=1\n", [&] { return writeBytes(path, "[A]\nk=44\n"); }, "44"},
        {"removed", "[A]\nk=1\n", [&] { return ::unlink(path.c_str()) == 0; }, "<default>"},
        {"created", nullptr, [&] { return writePrivateProfileString("A", "k", "5", path.c_str()); }, "5"},
    };
    for (const Case& c : cases) {
        ::unlink(path.c_str());
        if (c.before)
            dir.write("shared.ini", c.before);
        checkPrivateProfiles(); // forget the previous case
        // Fills the cache with the old content, or with the fact that the file is missing; without
        // this read there would be nothing stale to detect.
        const std::string first = getPrivateProfileString("A", "k", "<default>", path.c_str());
        EXPECT_EQ(first, c.before ? "1" : "<default>") << c.name;
        inAnotherProcess(c.change);
        checkPrivateProfiles();
        EXPECT_EQ(getPrivateProfileString("A", "k", "<default>", path.c_str()), c.expected) << c.name;
        // Checked once, the file is not read again for every getter.
        const std::uint64_t before = privateProfileFileAccesses();
        getPrivateProfileString("A", "k", "<default>", path.c_str());
        EXPECT_EQ(privateProfileFileAccesses(), before) << c.name;
    }
}

TEST_F(PrivateProfileCache, AWriteSeesWhatAnotherProcessWroteBefore) {
    const std::string path = dir.write("shared.ini", "[A]\nmine=0\n");
    // Puts the file into the cache before the other process adds its key.
    EXPECT_EQ(getPrivateProfileString("A", "mine", "", path.c_str()), "0");
    inAnotherProcess([&] { return writePrivateProfileString("A", "theirs", "1", path.c_str()); });
    // The write has to start from the file as it is on disk. Built from the cached copy, it would
    // drop the key theirs.
    ASSERT_TRUE(writePrivateProfileString("A", "mine", "2", path.c_str()));
    EXPECT_EQ(getPrivateProfileString("A", "theirs", "", path.c_str()), "1");
    EXPECT_EQ(getPrivateProfileString("A", "mine", "", path.c_str()), "2");
    // The changed value stays on its own line, and the other process's key keeps its place after
    // it.
    EXPECT_EQ(TempDir::read(path), "[A]\nmine=2\ntheirs=1\n");
}

TEST_F(PrivateProfileCache, ACheckOfOneFileReadsItAsItIsNow) {
    const std::string path = dir.write("chosen.ini", "[GENERAL]\nSignature=Other\n");
    EXPECT_EQ(getPrivateProfileString("GENERAL", "Signature", "", path.c_str()), "Other");
    inAnotherProcess([&] { return writeBytes(path, "[GENERAL]\nSignature=Zanola\n"); });
    checkPrivateProfile(path.c_str());
    EXPECT_EQ(getPrivateProfileString("GENERAL", "Signature", "", path.c_str()), "Zanola");
}

TEST_F(PrivateProfileCache, ReadersOnOtherThreadsSeeEveryWriteWhole) {
    const std::string path = dir.write("threads.ini", "[A]\nn=0\nfixed=kept\n");
    constexpr int kWrites = 200;
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
        readers.emplace_back([&, r] {
            // Matches the n=0 that the file starts with.
            int last = 0;
            while (!done.load()) {
                const int n = getPrivateProfileInt("A", "n", -1, path.c_str());
                // The writer only counts up, so a smaller number means that an older state came
                // back. The default -1 is below every valid value, so a moment without the key or
                // the file is caught as well.
                if (n < last || getPrivateProfileString("A", "fixed", "", path.c_str()) != "kept")
                    ++faults;
                last = std::max(last, n);
                // Half of the readers also force checks, so that rereading the file competes with
                // the writes.
                if (r % 2)
                    checkPrivateProfiles();
            }
        });
    for (int i = 1; i <= kWrites; ++i)
        ASSERT_TRUE(writePrivateProfileString("A", "n", std::to_string(i).c_str(), path.c_str()));
    // Set after the last write, so the readers stay active through all 200 of them.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(getPrivateProfileInt("A", "n", -1, path.c_str()), kWrites);
}

} // namespace
} // namespace znl
