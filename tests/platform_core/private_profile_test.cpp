// Private-profile reads, byte-preserving writes, atomic replacement and writers in two processes.
#include "platform/core/atomic_file.h"
#include "platform/core/private_profile.h"
#include "tests/support/config_home.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace znl {
namespace {

using testing::TempDir;

/// Points the Windows directory into a temporary directory for one test.
class PrivateProfile : public ::testing::Test {
protected:
    // Has to come before configHome_, which is built from a path inside it.
    TempDir dir;

private:
    testing::ScopedConfigHome configHome_{dir.file("config")};
};

// Comments, a key before any section, odd spacing, CRLF, a duplicate section and an unknown one.
constexpr const char* kForeignFile = "; written by hand\r\n"
                                     "orphan=1\r\n"
                                     "[General]\r\n"
                                     "  Name  =  \"quoted value\"  \r\n"
                                     "Size=12abc\r\n"
                                     "; trailing comment\r\n"
                                     "\r\n"
                                     "[ Other ]\r\n"
                                     "name=other\r\n"
                                     "line without equals\r\n"
                                     "[GENERAL]\r\n"
                                     "Late=hidden by the first section\r\n";

TEST_F(PrivateProfile, ReadsWithWindowsSemantics) {
    const std::string path = dir.write("a.ini", kForeignFile);
    // Names match whatever their case and surrounding blanks, and one pair of quotes around a
    // value is dropped. Only the first section of a name is read, so Late in the second [GENERAL]
    // gives the default, as do a key before any section and a line without an equals sign.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"general", "NAME", "quoted value"},
        {" General ", "size", "12abc"},
        {"other", "name", "other"},
        {"Other", "line without equals", "<default>"},
        {"GENERAL", "Late", "<default>"},
        {"General", "orphan", "<default>"},
        {"Missing", "Name", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPrivateProfileString(c.section, c.key, "<default>", path.c_str()), c.expected)
            << c.section << "/" << c.key;
    // A null default counts as an empty string.
    EXPECT_EQ(getPrivateProfileString("General", "Missing", nullptr, path.c_str()), "");
    EXPECT_EQ(getPrivateProfileString("General", "Name", "<default>", dir.file("none.ini").c_str()), "<default>");
}

TEST_F(PrivateProfile, ListsKeysAndSections) {
    const std::string path = dir.write("a.ini", kForeignFile);
    using namespace std::string_literals;
    // A null key lists the section's keys, each ended by a NUL, with one more NUL at the end. The
    // s suffix keeps these bytes, which a plain literal would lose at the first NUL.
    EXPECT_EQ(getPrivateProfileString("general", nullptr, "x", path.c_str()), "Name\0Size\0\0"s);
    // The names come without the blanks inside the brackets, and the repeated [GENERAL] is listed
    // once, in its first spelling.
    EXPECT_EQ(getPrivateProfileString(nullptr, nullptr, "x", path.c_str()), "General\0Other\0\0"s);
    // An empty list is a single NUL; the default x is not used when listing.
    EXPECT_EQ(getPrivateProfileString("missing", nullptr, "x", path.c_str()), "\0"s);
    // The line without an equals sign is not a key and so is not listed.
    EXPECT_EQ(privateProfileKeys("Other", path.c_str()), std::vector<std::string>{"name"});
    EXPECT_EQ(privateProfileSections(path.c_str()), (std::vector<std::string>{"General", "Other"}));
}

TEST_F(PrivateProfile, ReadsLeadingIntegers) {
    const std::string path = dir.write("n.ini", "[N]\n"
                                                "plain=42\n"
                                                "negative= -17 \n"
                                                "plus=+7\n"
                                                "trailing=12abc\n"
                                                "quoted=\"13\"\n"
                                                "word=abc\n"
                                                "sign=-\n"
                                                "empty=\n"
                                                "huge=99999999999\n"
                                                "tiny=-99999999999\n");
    // The number ends at the first character that is not a digit, so 12abc gives 12. Text without
    // any digit gives the default 5 and not 0, and values outside the range of int stop at its
    // limits.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"plain", 42},       {"negative", -17}, {"plus", 7},         {"trailing", 12},        {"quoted", 13},
        {"word", 5},         {"sign", 5},       {"empty", 5},        {"huge", INT_MAX},       {"tiny", INT_MIN},
        {"missing", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPrivateProfileInt("n", c.key, 5, path.c_str()), c.expected) << c.key;
}

TEST_F(PrivateProfile, WritesChangeOnlyTheirOwnLines) {
    const std::string path = dir.write("a.ini", kForeignFile);
    // Only the value is replaced: the old spelling of the name and the blanks around the equals
    // sign stay, while the quotes and the blanks after the value go with it.
    EXPECT_TRUE(writePrivateProfileString("GENERAL", "name", "new", path.c_str()));
    // A new key goes after the last key of the section, ahead of the comment and blank line that
    // follow. Here that is behind Size, which is deleted further down.
    EXPECT_TRUE(writePrivateProfileString("general", "Added", "1", path.c_str()));
    // The existing line has no equals sign and so is no key. A real key is added before it and the
    // old line stays.
    EXPECT_TRUE(writePrivateProfileString("Other", "line without equals", "x", path.c_str()));
    // A new section goes to the end of the file, set off by an empty line.
    EXPECT_TRUE(writePrivateProfileString("Fresh", "Key", "v", path.c_str()));
    EXPECT_TRUE(writePrivateProfileString("general", "SIZE", nullptr, path.c_str()));
    // The added lines end in CR LF like the rest of the file.
    EXPECT_EQ(TempDir::read(path), "; written by hand\r\n"
                                   "orphan=1\r\n"
                                   "[General]\r\n"
                                   "  Name  =  new\r\n"
                                   "Added=1\r\n"
                                   "; trailing comment\r\n"
                                   "\r\n"
                                   "[ Other ]\r\n"
                                   "name=other\r\n"
                                   "line without equals=x\r\n"
                                   "line without equals\r\n"
                                   "[GENERAL]\r\n"
                                   "Late=hidden by the first section\r\n"
                                   "\r\n"
                                   "[Fresh]\r\n"
                                   "Key=v\r\n");
}

TEST_F(PrivateProfile, DeletesSectionsAndKeys) {
    const std::string path = dir.write("a.ini", "[A]\nk=1\nk=2\nj=3\n[B]\nx=1\n[a]\nk=4\n");
    // Removes both k lines of the first section but leaves the k in the later [a], since a key is
    // looked up only in the first section of its name.
    EXPECT_TRUE(writePrivateProfileString("A", "K", nullptr, path.c_str()));
    EXPECT_EQ(TempDir::read(path), "[A]\nj=3\n[B]\nx=1\n[a]\nk=4\n") << "every copy in the section goes";
    // Deleting a section, unlike deleting a key, takes every section of that name whatever its
    // case, so [A] and [a] both go.
    EXPECT_TRUE(writePrivateProfileString("a", nullptr, nullptr, path.c_str()));
    EXPECT_EQ(TempDir::read(path), "[B]\nx=1\n");
    // Deleting what is not there counts as success and leaves the bytes alone.
    EXPECT_TRUE(writePrivateProfileString("B", "missing", nullptr, path.c_str()));
    EXPECT_EQ(TempDir::read(path), "[B]\nx=1\n");

    const std::string absent = dir.file("absent.ini");
    EXPECT_TRUE(writePrivateProfileString("B", "x", nullptr, absent.c_str()));
    EXPECT_TRUE(writePrivateProfileString("B", nullptr, nullptr, absent.c_str()));
    EXPECT_FALSE(std::filesystem::exists(absent)) << "deleting from a missing file creates nothing";
}

TEST_F(PrivateProfile, AddsLineEndsWhereTheLastLineHadNone) {
    const std::string path = dir.write("a.ini", "[A]\nk=1");
    EXPECT_TRUE(writePrivateProfileString("A", "j", "2", path.c_str()));
    EXPECT_TRUE(writePrivateProfileString("B", "x", "3", path.c_str()));
    // The first write ends the line k=1 before adding j=2; the second adds the empty line and the
    // new section. The line ends are plain LF here, as in the file.
    EXPECT_EQ(TempDir::read(path), "[A]\nk=1\nj=2\n\n[B]\nx=3\n");
}

TEST_F(PrivateProfile, AFinalCarriageReturnStaysWithItsLine) {
    // A line end appended after a last line that ends in CR must not pair with it into a CR LF.
    struct Case {
        const char* content;
        const char* section;
        const char* key;
    } cases[] = {
        {"[A]\nk=v\r", "B", "x"}, // a new section after it
        {"[A]\nk=v\r", "A", "j"}, // a new key after it
        {"[\r", "B", "x"},         // the header of a section named "\r"
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("a.ini", c.content);
        checkPrivateProfiles(); // rewritten behind the cache's back, as an editor would
        // The expected state is read from the file and not spelled out, so the test need not say
        // how a lone CR is parsed. It only demands that the write changes none of it.
        std::vector<std::string> sections = privateProfileSections(path.c_str());
        const std::string before = getPrivateProfileString("A", "k", "<default>", path.c_str());
        EXPECT_TRUE(writePrivateProfileString(c.section, c.key, "1", path.c_str())) << c.content;
        EXPECT_EQ(getPrivateProfileString(c.section, c.key, "", path.c_str()), "1") << c.content;
        EXPECT_EQ(getPrivateProfileString("A", "k", "<default>", path.c_str()), before) << c.content;
        // A key added to [A] brings no new section, so the expected list grows only in the cases
        // that create [B].
        if (std::find(sections.begin(), sections.end(), c.section) == sections.end())
            sections.emplace_back(c.section);
        EXPECT_EQ(privateProfileSections(path.c_str()), sections) << c.content;
        // The old bytes, their final CR included, must still open the file.
        EXPECT_TRUE(TempDir::read(path).starts_with(c.content)) << c.content;
    }
}

TEST_F(PrivateProfile, RefusesWritesThatWouldBreakTheFilesLines) {
    const std::string path = dir.write("a.ini", "[A]\nk=1\n");
    // Each case would read back as something else: a line break starts another line, k=j would
    // become the key k, [k] a section header and ;k a comment. A blank key and an empty or null
    // section name nothing, and a bracket would end the section's name early.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "k", "two\nlines"}, {"A", "k", "cr\r"},   {"A", "k=j", "v"}, {"A", "[k]", "v"},
        {"A", ";k", "v"},         {"A", " ", "v"},      {"A]", "k", "v"}, {"A\n", "k", "v"},
        {nullptr, "k", "v"},      {"", "k", "v"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(writePrivateProfileString(c.section, c.key, c.value, path.c_str()))
            << (c.section ? c.section : "(null)") << "/" << c.key;
    // One comparison after all the refusals is enough, since any write let through would have
    // changed these bytes.
    EXPECT_EQ(TempDir::read(path), "[A]\nk=1\n");
}

TEST_F(PrivateProfile, BareNamesLiveInTheWindowsDirectoryCreatedByTheFirstWrite) {
    const std::string windows = dir.file("config/zanola");
    EXPECT_EQ(windowsDirectory(), windows);
    EXPECT_FALSE(std::filesystem::exists(windows));
    // A name without a directory is looked for in the Windows directory, which does not exist yet,
    // so the default comes back.
    EXPECT_EQ(getPrivateProfileInt("S", "k", 3, "p.ini"), 3);
    EXPECT_FALSE(std::filesystem::exists(windows)) << "reads create nothing";

    EXPECT_TRUE(writePrivateProfileString("S", "k", "4", "p.ini"));
    EXPECT_TRUE(writeProfileString("Sys", "Editor", "vi"));
    EXPECT_EQ(TempDir::read(windows + "/p.ini"), "[S]\nk=4\n");
    EXPECT_EQ(TempDir::read(windows + "/system.ini"), "[Sys]\nEditor=vi\n");
    EXPECT_EQ(getProfileString("sys", "editor", ""), "vi");
    // The key k was written to p.ini, and the system profile must not find it there.
    EXPECT_EQ(getProfileInt("S", "k", 0), 0) << "the system profile is its own file";
    struct stat info {};
    ASSERT_EQ(::stat(windows.c_str(), &info), 0);
    // The directory made by the first write is open to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    // Without XDG_CONFIG_HOME the path falls back to .config in the home directory. The answer
    // changes within one process, so it is worked out anew and not kept from the first call.
    EXPECT_EQ(windowsDirectory(), std::string(home) + "/.config/zanola");
}

TEST_F(PrivateProfile, AFailedRenameLeavesTheOldFileWhole) {
    const std::string path = dir.write("a.ini", "; keep\n[A]\nk=1\n");
    // Makes the last step of the write fail, after the new content has been prepared but before it
    // takes the old file's place.
    AtomicFileWriter::failNextRename();
    EXPECT_FALSE(writePrivateProfileString("A", "k", "2", path.c_str()));
    EXPECT_EQ(TempDir::read(path), "; keep\n[A]\nk=1\n");

    const std::string fresh = dir.file("fresh.ini");
    // Armed again because the first failure used it up.
    AtomicFileWriter::failNextRename();
    EXPECT_FALSE(writePrivateProfileString("A", "k", "2", fresh.c_str()));
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "a file the failed write created is removed";
    // Only a.ini may be left. The count would also show a temporary file or a forgotten fresh.ini.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary files are left";
}

TEST_F(PrivateProfile, WritesKeepPermissionsAndRespectReadOnlyFiles) {
    const std::string path = dir.write("a.ini", "[A]\nk=1\n");
    // A mode that a newly created file would not normally get, so a replacement that failed to
    // copy the old mode would show.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(writePrivateProfileString("A", "k", "2", path.c_str()));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask also covers the set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const auto writeRefused = [&] { return !writePrivateProfileString("A", "k", "3", path.c_str()); };
    if (::geteuid() == 0) {
        // Root writes read-only files: the owner of the folder and file is who must be refused.
        const passwd* nobody = testing::nobodyUser();
        ASSERT_NE(nobody, nullptr) << "root writes anything: the test needs the user nobody";
        // The user has to own the folder too. Whoever may write to a folder can rename a new file
        // over a read-only one, so the refusal must come from looking at the file's own mode.
        ASSERT_EQ(::chown(dir.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        // The child exits with 0 when the write was refused.
        EXPECT_EQ(testing::ChildAs(*nobody, [&] { return writeRefused() ? 0 : 1; }).exitStatus(), 0);
    } else {
        EXPECT_TRUE(writeRefused());
    }
    // Still the value from before the file was made read-only, whichever branch ran.
    EXPECT_EQ(TempDir::read(path), "[A]\nk=2\n");
}

TEST_F(PrivateProfile, TwoProcessesWritingAtOnceLoseNoKey) {
    const std::string path = dir.file("shared.ini");
    constexpr int kKeys = 1000;
    // Each write replaces the whole file, so without a lock held from reading to renaming, one
    // process would overwrite keys that the other had just added.
    auto writeKeys = [&](const char* prefix) {
        bool ok = true;
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = prefix + std::to_string(i);
            // The write stands before ok, so the remaining keys are still written after a failure.
            ok = writePrivateProfileString(i % 2 ? "Odd" : "Even", key.c_str(), key.c_str(), path.c_str()) && ok;
        }
        return ok;
    };
    // The pipe is the starting signal: the child waits in read until the parent sends a byte, so
    // both loops begin at about the same time.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char go;
        ::close(start[1]);
        // The child closed its own copy of the write end first. Should the parent go away without
        // sending, read then returns 0 and the child fails instead of waiting for ever.
        const bool started = ::read(start[0], &go, 1) == 1;
        ::_exit(started && writeKeys("child") ? 0 : 1);
    }
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "g", 1), 1);
    ::close(start[1]);
    EXPECT_TRUE(writeKeys("parent"));
    int status = 0;
    // The child must have finished before the keys are counted.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    checkPrivateProfiles(); // the child may have written last
    // Each process puts 500 keys into each section, so the two lists hold 2000 together; a lost
    // key or one written twice changes the sum.
    EXPECT_EQ(privateProfileKeys("Even", path.c_str()).size() + privateProfileKeys("Odd", path.c_str()).size(),
              2u * kKeys);
    for (const char* prefix : {"child", "parent"})
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = prefix + std::to_string(i);
            // Each value is its key's own name, so a value that ended up under another key would
            // show.
            ASSERT_EQ(getPrivateProfileString(i % 2 ? "Odd" : "Even", key.c_str(), "", path.c_str()), key);
        }
}

} // namespace
} // namespace znl
