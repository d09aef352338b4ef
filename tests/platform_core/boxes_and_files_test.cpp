// Message box kinds, file-type lists and atomic file replacement.
#include "platform/core/atomic_file.h"
#include "platform/core/file_contents.h"
#include "platform/core/file_types.h"
#include "platform/core/message_boxes.h"
#include "platform/core/wait_cursor.h"
#include "tests/support/config_home.h"
#include "tests/support/file_kinds.h"
#include "tests/support/other_user.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace znl {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

TEST(MessageBoxes, KindsCarryTheirCaptionsIconsAndButtons) {
    ScriptedUi ui;
    // The answers are used up in order by the three questions. The error and the note come before
    // them and take none, otherwise "q1" would not get the yes.
    ui.answerYes().answerNo().answer(BoxAnswer::Cancel);
    showError("e");
    showNote("n");
    EXPECT_TRUE(askYesNo("q1"));
    EXPECT_FALSE(askYesNo("q2"));
    EXPECT_EQ(askYesNoCancel("q3"), BoxAnswer::Cancel);
    showOutOfMemory();
    const auto boxes = ui.takeBoxes();
    // Fatal on purpose: the loop below walks both lists by the same index, and a seventh box would
    // read past `expected`.
    ASSERT_EQ(boxes.size(), 6u);
    struct Expected {
        const char* caption;
        const char* text;
        BoxIcon icon;
        BoxButtons buttons;
    } expected[] = {
        {"ERROR", "e", BoxIcon::Stop, BoxButtons::Ok},
        {"Note", "n", BoxIcon::Exclamation, BoxButtons::Ok},
        {"Question", "q1", BoxIcon::Question, BoxButtons::YesNo},
        {"Question", "q2", BoxIcon::Question, BoxButtons::YesNo},
        {"Question", "q3", BoxIcon::Question, BoxButtons::YesNoCancel},
        {"ERROR", "Out of memory!", BoxIcon::Stop, BoxButtons::Ok},
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].caption, expected[i].caption);
        EXPECT_EQ(boxes[i].text, expected[i].text);
        EXPECT_EQ(boxes[i].icon, expected[i].icon);
        EXPECT_EQ(boxes[i].buttons, expected[i].buttons);
    }
}

TEST(MessageBoxes, InstabilityWarningShowsAtMostThreeTimes) {
    ScriptedUi ui;
    // Five calls leave three boxes, so the count is kept between calls and the last two show
    // nothing.
    for (int i = 0; i < 5; ++i)
        warnUnstable();
    // Fatal, because the checks below index the first box.
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.shownTexts()[0], "WARNING: Zanola is unstable! Exit the program as soon as possible!");
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
}

TEST(WaitCursor, GuardRestoresWhenDestroyed) {
    ScriptedUi ui;
    {
        WaitCursor outer;
        // Created hidden: it counts as a live guard but adds nothing to the depth, hence 2 guards
        // at depth 1.
        WaitCursor inner(false);
        EXPECT_EQ(WaitCursor::liveGuards(), 2);
        EXPECT_EQ(ui.waitDepth, 1);
        inner.show();
        EXPECT_EQ(ui.waitDepth, 2);
        // The guards are independent: hiding the outer one takes back its own share, 2 - 1 = 1,
        // while the inner one stays shown.
        outer.hide();
        EXPECT_EQ(ui.waitDepth, 1);
    }
    // At the block's end the inner guard gives back the last share. The outer one is hidden
    // already and must not give back a second time, which would make the depth -1.
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_EQ(WaitCursor::liveGuards(), 0);
}

TEST(FileTypes, ListsHoldTheirPairsInOrder) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The caller's pattern comes first, with itself in parentheses as its label; the fixed entries
    // follow.
    EXPECT_EQ(filterPairs(sourceFilterList("*.cpp")),
              (Pairs{{"(*.cpp)", "*.cpp"},
                     {"C/C++ Source Files", "*.cpp;*.c"},
                     {"C/C++ Header Files", "*.hpp;*.h"},
                     {"Text Files (*.txt)", "*.txt"},
                     {"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(filterPairs(headerFilterList()), (Pairs{{"C/C++ Header Files", "*.hpp;*.h"}}));
    EXPECT_EQ(filterPairs(profileFilterList()),
              (Pairs{{"Zanola Ini Files (*.znl)", "*.znl"}, {"Windows Ini Files (*.ini)", "*.ini"}}));
}

TEST(FileContents, WholeFilesAreReadWhateverTheirSizeSaysAndWhereverTheyStart) {
    TempDir dir;
    // Sizes around the one-byte margin past the reported size and around the growth steps.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                                   std::size_t{4097}, std::size_t{1} << 20}) {
        std::string bytes(size, 'x');
        // Letters repeat every 26 bytes, which does not divide 4096 (4096 = 157 * 26 + 14). A
        // block that was lost, doubled or put in the wrong place therefore shifts the letters,
        // which a file of equal bytes would not show.
        for (std::size_t k = 0; k < size; ++k)
            bytes[k] = static_cast<char>('a' + k % 26);
        const std::string path = dir.write("file" + std::to_string(size), bytes);
        EXPECT_EQ(readFileContents(path), bytes) << size;
        const FileRead read = readRegularFile(path);
        EXPECT_EQ(read.problem, ReadProblem::None) << size;
        EXPECT_EQ(read.identity.size, static_cast<off_t>(size)) << size;
        // From an offset: what is left, though the size counts the whole file.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // For 4097 bytes this seeks to 2048 and leaves 2049 to read. Sizes 0 and 1 both start at
        // 0, so there the whole file is expected.
        ASSERT_EQ(::lseek(fd, static_cast<off_t>(size / 2), SEEK_SET), static_cast<off_t>(size / 2));
        EXPECT_EQ(readAll(fd), bytes.substr(size / 2)) << size;
        ::close(fd);
    }
    // A kernel file reports no size and gives its text all the same.
    const std::optional<std::string> status = readFileContents("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("\nPid:"), std::string::npos);
    // The closing newline shows that reading went on to the end and did not stop inside a line.
    EXPECT_EQ(status->back(), '\n');
    const FileRead missing = readRegularFile(dir.file("missing"));
    EXPECT_EQ(missing.problem, ReadProblem::CannotOpen);
    EXPECT_EQ(missing.error, ENOENT);
}

TEST(AtomicFileWriter, ReplacesTheFileKeepingItsPermissions) {
    TempDir dir;
    const std::string path = dir.write("a.txt", "old");
    // Set explicitly, so that the check does not depend on the umask the test runs under.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.begin());
    writer.write("new content");
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(TempDir::read(path), "new content");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file-type bits of st_mode and keeps the permissions together with the
    // set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(AtomicFileWriter, AFailedCommitLeavesTheOldFileAndNoLeftovers) {
    TempDir dir;
    const std::string path = dir.write("a.txt", "old");
    {
        // The block makes the destructor run before the directory is counted, since cleaning up
        // may be left to it.
        AtomicFileWriter writer(path);
        ASSERT_TRUE(writer.begin());
        writer.write("new");
        // Armed after begin() and right before commit(), so that the failure hits the rename that
        // would put the new text in place.
        AtomicFileWriter::failNextRename();
        EXPECT_FALSE(writer.commit());
    }
    {
        // Goes out of scope without a commit: the half-written text must vanish with the writer
        // and not reach a.txt.
        AtomicFileWriter abandoned(path);
        ASSERT_TRUE(abandoned.begin());
        abandoned.write("half");
    }
    EXPECT_EQ(TempDir::read(path), "old");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    // One entry means a.txt alone; a temporary file left by either writer would make it two or
    // more.
    EXPECT_EQ(entries, 1u) << "temporary files are removed";
}

TEST(AtomicFileWriter, WritesThroughASymbolicLink) {
    TempDir dir;
    const std::string real = dir.write("real.txt", "old");
    const std::string link = dir.file("link.txt");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    AtomicFileWriter writer(link);
    ASSERT_TRUE(writer.begin());
    writer.write("new");
    ASSERT_TRUE(writer.commit());
    // Renaming over the link's own name would leave real.txt with "old" and turn link.txt into a
    // regular file; this check and the next tell the two apart.
    EXPECT_EQ(TempDir::read(real), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A rename over a FIFO or a device (also through a link) would put a text file in its place.
TEST(AtomicFileWriter, NeverReplacesWhatIsNoRegularFile) {
    TempDir dir;
    const std::string fifo = testing::makeFifo(dir.file("fifo"));
    const std::string link = dir.file("link");
    ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
    ::mkdir(dir.file("sub").c_str(), 0700);
    for (const std::string& target : {fifo, link, dir.file("sub")}) {
        AtomicFileWriter writer(target);
        EXPECT_FALSE(writer.begin()) << target;
        // After a refused begin() there is nothing to put in place, so commit() has to fail as
        // well.
        EXPECT_FALSE(writer.commit()) << target;
    }
    struct stat info {};
    // stat() follows the link, so one call covers both: it would report a regular file if either
    // the link or the FIFO behind it had been replaced.
    ASSERT_EQ(::stat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Every name of a hard-linked file keeps seeing it; the copy made first is gone once it is written.
TEST(AtomicFileWriter, WritesAHardLinkedFileInPlace) {
    TempDir dir;
    const std::string path = dir.write("a.txt", "old text");
    const std::string other = dir.file("b.txt");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.begin());
    // Shorter than the old text on purpose: writing in place without cutting the file would leave
    // "new text".
    writer.write("new");
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(TempDir::read(other), "new");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // A rename would have given a.txt a new inode and left b.txt with the old text. The same inode
    // and a link count of 2 show that both names still share one file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2u) << "no copy or temporary file is left";
}

// Root saving a user's file leaves it the user's.
TEST(AtomicFileWriter, KeepsTheOwnerAndGroup) {
    const passwd* nobody = testing::nobodyUser();
    // Changing a file's owner takes root, and the system may have no such user; in either case the
    // test is skipped.
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "only root can give a file to another user";
    TempDir dir;
    const std::string path = dir.write("a.txt", "old");
    ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.begin());
    writer.write("new");
    ASSERT_TRUE(writer.commit());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // A replacement created by root would belong to root, so the writer has to hand over owner and
    // group.
    EXPECT_EQ(info.st_uid, nobody->pw_uid);
    EXPECT_EQ(info.st_gid, nobody->pw_gid);
}

// A save killed before its rename leaves its temporary file; the next start removes it, and only
// it: a save of a living process keeps its own.
TEST(AtomicFileWriter, TheNextStartRemovesTheTemporariesOfSavesThatDied) {
    TempDir dir;
    // Set before the fork, so that both processes share a state directory inside the test's own.
    // names() leaves that entry out of its list.
    testing::ScopedEnvironmentVariable state("XDG_STATE_HOME", dir.file("state"));
    const std::string path = dir.write("a.txt", "old");
    // The child dies by SIGKILL, which runs no destructors, so its temporary stays behind. It
    // leaves through _exit() when begin() fails, so that it does not go on to run the parent's
    // test code or exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFileWriter writer(path);
        if (!writer.begin())
            ::_exit(1); // the parent then misses this save's temporary
        writer.write("half");
        ::raise(SIGKILL);
    }
    int status = 0;
    // Waits until the child is dead and reaped; until then its process id would still be in use
    // when the stale files are looked for.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Begun before the cleanup, so that a temporary of a running process lies beside the dead
    // one's.
    AtomicFileWriter living(path);
    ASSERT_TRUE(living.begin());
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename() != "state")
                found.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted to make them comparable by
        // position.
        std::sort(found.begin(), found.end());
        return found;
    };
    ASSERT_EQ(names().size(), 3u) << "a.txt, the dead save's and the living one's temporary";
    EXPECT_EQ(removeStaleTemporaries(), 1u);
    const std::vector<std::string> left = names();
    // The survivors are a.txt and the living writer's temporary, whose name sorts before it; that
    // is why a.txt is expected at index 1.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], "a.txt");
    living.write("new");
    // The commit needs the temporary that the cleanup spared; had it been removed, the new text
    // would be lost.
    EXPECT_TRUE(living.commit());
    EXPECT_EQ(names(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(TempDir::read(path), "new");
    // A second pass finds nothing more: the dead save was dealt with, and the finished one left
    // nothing behind.
    EXPECT_EQ(removeStaleTemporaries(), 0u);
}

TEST(AtomicFileWriter, RefusesADirectoryItCannotWriteTo) {
    // The directory does not exist and cannot be made under /proc, so begin() fails even for root,
    // whom plain permissions would not stop.
    AtomicFileWriter writer("/proc/no-such-dir/file.txt");
    EXPECT_FALSE(writer.begin());
    EXPECT_FALSE(writer.commit());
}

} // namespace
} // namespace znl
