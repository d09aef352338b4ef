// The files of a document window, and opening and saving them with their messages and questions.
#include "tests/document_layer/layer_fixture.h"

#include "platform/core/memory.h"
#include "tests/support/other_user.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace znl {
namespace {

using testing::LayerTest;
using testing::RecordingWindow;
using testing::TempDir;

TEST_F(LayerTest, SwitchingTheCurrentFileAndBackRestoresBarsAndScrollPosition) {
    RecordingWindow window;
    WindowDocumentView* first = openIn(window, "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "first.c");
    // These values are set on the display while the first file is shown, so they belong to that
    // file and must be put away when the second one takes over the display.
    window.display->firstLine = 7;
    window.display->firstColumn = 3;
    window.display->showLineNumbers = false;
    WindowDocumentView* second = openIn(window, "x\n", "second.c");
    EXPECT_EQ(window.files.current(), second);
    EXPECT_EQ(window.display->shown, second);
    EXPECT_EQ(window.display->firstLine, 1);
    // This is switched off while second.c is shown, so it must not follow when the first file
    // comes back.
    window.display->showNestings = false;

    // File positions count from 1, so this selects first.c.
    window.files.select(1);
    EXPECT_EQ(window.display->shown, first);
    EXPECT_EQ(window.display->firstLine, 7);
    EXPECT_EQ(window.display->firstColumn, 3);
    EXPECT_FALSE(window.display->showLineNumbers);
    EXPECT_TRUE(window.display->showNestings) << "the first file's own choice";
    // Two files opened and one selected make three changes of the current file.
    EXPECT_EQ(window.fileChanges, 3);
    // The files of a window share one display, and only the current view is attached to it.
    EXPECT_EQ(first->attachedWindow(), window.display);
    EXPECT_EQ(second->attachedWindow(), nullptr);
}

TEST_F(LayerTest, ClosingTheCurrentFileMakesTheOneBeforeItCurrentAndTheLastClosesTheViewWindow) {
    // Removing 3 of 3 makes file 2 current and removing 2 makes file 1 current. Removing 1 has
    // nothing before it, so file 2 moves up; removing the only file leaves no current one, written
    // as 0.
    struct Case {
        std::uint32_t files;
        std::uint32_t removed;
        std::uint32_t current; // as an index into the files before the removal
    } cases[] = {{3, 1, 2}, {3, 3, 2}, {3, 2, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        RecordingWindow window;
        std::vector<WindowDocumentView*> views;
        for (std::uint32_t n = 1; n <= c.files; ++n)
            views.push_back(openIn(window, "x\n", ("f" + std::to_string(n) + ".c").c_str()));
        window.files.select(c.removed);
        // The address is kept only to compare it with the remaining entries; the document is not
        // read through it after the close.
        const VIEWED_DOCUMENT* closed = &window.files.current()->document();
        window.files.closeCurrent();
        EXPECT_EQ(window.files.count(), c.files - 1);
        EXPECT_EQ(WindowFileList::holding(views[c.removed - 1]), nullptr);
        for (std::uint32_t n = 1; n <= window.files.count(); ++n)
            EXPECT_NE(&window.files.entry(n)->document(), closed);
        if (c.current == 0) {
            EXPECT_EQ(window.files.currentIndex(), 0);
            EXPECT_EQ(window.display, nullptr) << "the view window is closed";
        } else {
            // The expected index counts the files before the removal, which is why it is looked up
            // in views and not in the shortened list.
            EXPECT_EQ(window.files.current(), views[c.current - 1]) << "removing " << c.removed;
            EXPECT_EQ(window.display->shown, views[c.current - 1]);
        }
    }
}

TEST_F(LayerTest, AFileListFindsAndNamesItsFilesByTheirExactPaths) {
    RecordingWindow window;
    openIn(window, "x\n", "One.c");
    openIn(window, "y\n", "two.h");
    // find gives the position counted from 1, so 0 is free to mean that no file has this path.
    EXPECT_EQ(window.files.find(dir.file("two.h")), 2);
    EXPECT_EQ(window.files.find(dir.file("one.c")), 0) << "file names are case-sensitive";
    EXPECT_EQ(window.files.entryName(1), "One.c");
    EXPECT_EQ(window.files.entryPath(2), dir.file("two.h"));
    // A position past the end gives an empty name instead of failing.
    EXPECT_EQ(window.files.entryName(3), "");
    EXPECT_TRUE(window.files.compactAll());
}

TEST_F(LayerTest, AFileIsNotAddedWithoutAViewWindow) {
    RecordingWindow window;
    window.refuseViewWindow = true;
    // The list is handed the view itself, so on refusal the caller gets nullptr and the list stays
    // empty.
    EXPECT_EQ(window.files.add(open()), nullptr);
    EXPECT_EQ(window.files.count(), 0);
}

TEST_F(LayerTest, AnEntryTheListCannotTakeLeavesItAsItWas) {
    RecordingWindow window;
    std::vector<WindowDocumentView*> views;
    for (std::uint32_t n = 1; n <= 5; ++n) // the list's first block is full
        views.push_back(openIn(window, "x\n", ("f" + std::to_string(n) + ".c").c_str()));
    // A file in the middle is made current, so a failed add that moved to the first or last file
    // would be noticed.
    window.files.select(2);
    const int fileChanges = window.fileChanges;
    ui.takeBoxes();

    // Callers may pass the result of opening or copying straight to add, and a null view is turned
    // down without any change.
    EXPECT_EQ(window.files.add(nullptr), nullptr) << "a view that could not be made";
    {
        // The copy is made before the faults are switched on. Its own memory requests would
        // otherwise be counted, and request 1 would no longer be the list's.
        Owned<WindowDocumentView> copy = WindowDocumentView::copyOf(*views[0]);
        ASSERT_NE(copy, nullptr);
        // The faults last until the end of this block, so the add at the end of the test has
        // memory again.
        allocation_faults::Scope faults;
        allocation_faults::failRequest(1); // the list's room for a sixth entry
        EXPECT_EQ(window.files.add(std::move(copy)), nullptr);
    }
    EXPECT_EQ(window.files.count(), 5);
    EXPECT_EQ(window.files.current(), views[1]);
    EXPECT_EQ(window.display->shown, views[1]);
    EXPECT_EQ(window.fileChanges, fileChanges);
    // The local copy has gone out of scope as well, so a count of 1 means that neither the list
    // nor anything else kept the view.
    EXPECT_EQ(views[0]->document().users(), 1) << "the copy the list could not take is gone";
    EXPECT_TRUE(ui.boxes.empty()) << "the caller reports it";
    ASSERT_NE(window.files.add(WindowDocumentView::copyOf(*views[0])), nullptr) << "room once memory is back";
    EXPECT_EQ(window.files.count(), 6);
}

TEST_F(LayerTest, OpeningReportsAMissingFileAndMemoryRunningOut) {
    EXPECT_EQ(WindowDocumentView::openDocumentFile(dir.file("missing.c"), false), nullptr);
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Cannot open file [" + dir.file("missing.c") + "]."});

    const std::string path = dir.write("a.c", "x\n");
    // Each round makes a later memory request fail: first the 1st, then the 2nd, and so on. The
    // loop ends with the first round in which the file opens all the same, and every round before
    // it must have shown a message.
    for (unsigned long request = 1;; ++request) {
        allocation_faults::Scope faults;
        allocation_faults::failRequest(request);
        ui.takeBoxes();
        if (WindowDocumentView::openDocumentFile(path, false))
            break;
        ASSERT_FALSE(ui.boxes.empty()) << "request " << request << " failed without a word";
    }
}

TEST_F(LayerTest, SavingUnderAnotherNameAsksBeforeOverwritingAndNoLeavesEverythingAsItWas) {
    RecordingWindow window;
    WindowDocumentView* view = openIn(window, "new text\n");
    const std::string other = dir.write("other.c", "keep me\n");
    ASSERT_TRUE(view->insertLine(true, 1, "// added"));

    // One No is for saveAs and one for saveCopy; both ask the same question, so the expected list
    // holds the same text twice.
    ui.answerNo().answerNo();
    EXPECT_FALSE(view->saveAs(other));
    EXPECT_FALSE(view->saveCopy(other));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>(2, "Question: File " + other + " already exists.\nOverwrite the file?"));
    EXPECT_EQ(TempDir::read(other), "keep me\n");
    EXPECT_EQ(view->document().file()->path(), dir.file("a.c"));

    ui.answerYes();
    ASSERT_TRUE(view->saveCopy(other));
    // The copy holds the text as edited in memory, including the line that has not been saved to
    // a.c.
    EXPECT_EQ(TempDir::read(other), "// added\nnew text\n");
    EXPECT_TRUE(view->document().file()->modified()) << "a copy leaves the document as it is";
    EXPECT_EQ(view->document().file()->path(), dir.file("a.c"));

    // A read-only target is asked about as well, never replaced silently.
    const std::string readOnly = dir.write("ro.c", "keep me too\n");
    // Permission bits do not stop root from writing, so when the tests run as root only the
    // question protects this file.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    ui.takeBoxes();
    ui.answerNo();
    EXPECT_FALSE(view->saveAs(readOnly));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Question: File " + readOnly + " already exists.\nOverwrite the file?"});
    EXPECT_EQ(TempDir::read(readOnly), "keep me too\n");
    ui.takeBoxes();

    const int bars = window.bars;
    // Unlike saveCopy, saveAs moves the document to the new path and clears its modified mark, and
    // the window's bars are updated.
    ASSERT_TRUE(view->saveAs(dir.file("fresh.c"))); // no file there: no question
    EXPECT_EQ(view->document().file()->path(), dir.file("fresh.c"));
    EXPECT_FALSE(view->document().file()->modified());
    EXPECT_GT(window.bars, bars);
    EXPECT_TRUE(ui.takeBoxes().empty());
}


// What a save finds on disk decides whether it asks: a file the user has not seen is never
// replaced without a question, and the answer is carried out.
TEST_F(LayerTest, SavingAsksAboutAFileTheUserHasNotSeen) {
    const passwd* nobody = testing::nobodyUser();
    // As root the 0444 case shows that the file's bits are looked at, because a plain attempt to
    // write would succeed.
    const bool root = ::geteuid() == 0;
    const std::string changed = "Question: The file (" + dir.file("a.c") + ") was changed on disk since it was loaded.\n"
                                "Overwrite it with this text? (No loads it again.)";
    const std::string replaced = "Question: The file (" + dir.file("a.c") +
                                 ") is no longer the file that was loaded: another file or a link was put in its place.\n"
                                 "Overwrite it with this text? (No loads it again.)";
    const std::string readOnly = "Question: The file (" + dir.file("a.c") + ") is read-only.\nSave it as some other file?";
    // Each case changes a.c in its own way between loading and saving, then states the question,
    // the result and the contents of both files.
    struct Case {
        const char* state;
        std::function<void(const std::string& path)> make;
        BoxAnswer answer;         ///< to the question, when one is asked
        std::string question;     ///< empty: saved without one
        bool saved;
        std::string onDisk;       ///< a.c afterwards
        std::string other;        ///< other.c afterwards
    };
    const std::string edited = "// edited\nold\n";
    // The name hides the system's link function inside this test, which is why the hard-link case
    // below calls ::link.
    auto link = [&](const std::string& path) {
        ::unlink(path.c_str());
        ASSERT_EQ(::symlink(dir.file("other.c").c_str(), path.c_str()), 0);
    };
    auto rewrite = [&](const std::string& path) {
        // Another program's save, a second later, of the same size: only the time tells.
        dir.write("a.c", "OLD\n");
        // The access time is left alone and the modification time set one second ahead. Without
        // this the rewrite could carry the same time as the loaded file, and with 4 bytes in both
        // there would be no difference to see.
        struct timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 1, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), later, 0);
    };
    // The file put in place has the same text, "old", and is asked about all the same, so the
    // file's identity counts and not only its contents. The hard-linked case expects the edit
    // under both names, which needs the save to write into the existing file instead of replacing
    // it.
    const Case cases[] = {
        {"unchanged", [](const std::string&) {}, BoxAnswer::Yes, "", true, edited, "other\n"},
        {"deleted", [](const std::string& path) { ::unlink(path.c_str()); }, BoxAnswer::Yes, "", true, edited, "other\n"},
        {"link swapped in, Yes", link, BoxAnswer::Yes, replaced, true, edited, "other\n"},
        {"link swapped in, Cancel", link, BoxAnswer::Cancel, replaced, false, "other\n", "other\n"},
        {"another file put in its place", [&](const std::string& path) { ::rename(dir.write("new.c", "old\n").c_str(), path.c_str()); },
         BoxAnswer::Yes, replaced, true, edited, "other\n"},
        {"changed on disk, Yes", rewrite, BoxAnswer::Yes, changed, true, edited, "other\n"},
        {"changed on disk, No", rewrite, BoxAnswer::No, changed, false, "OLD\n", "other\n"},
        {"changed on disk, Cancel", rewrite, BoxAnswer::Cancel, changed, false, "OLD\n", "other\n"},
        {"0444", [](const std::string& path) { ::chmod(path.c_str(), 0444); }, BoxAnswer::No, readOnly, false, "old\n", "other\n"},
        {"hard-linked", [&](const std::string& path) { ::link(path.c_str(), dir.file("other.c").c_str()); },
         BoxAnswer::Yes, "", true, edited, edited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // other.c is made anew for every case, so no link or permission from the case before is
        // carried over.
        std::filesystem::remove(dir.file("other.c"));
        dir.write("other.c", "other\n");
        RecordingWindow window;
        WindowDocumentView* view = openIn(window, "old\n");
        const std::string path = view->document().file()->path();
        ASSERT_TRUE(view->insertLine(true, 1, "// edited"));
        // ::link fails when the new name already exists, so other.c has to be out of the way
        // first.
        if (std::string(c.state) == "hard-linked")
            std::filesystem::remove(dir.file("other.c"));
        c.make(path);
        if (!c.question.empty())
            ui.answer(c.answer);
        EXPECT_EQ(view->save(), c.saved);
        EXPECT_EQ(ui.shownTexts(), c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question});
        ui.takeBoxes();
        // Reading follows a link: after Cancel the swapped-in link is still there, and a.c reads
        // as "other".
        EXPECT_EQ(TempDir::read(path), c.onDisk);
        EXPECT_EQ(TempDir::read(dir.file("other.c")), c.other) << "the file a link points to is never written";
        if (c.saved) {
            struct stat info {};
            // lstat looks at the path itself. stat would follow a remaining link and report a
            // regular file even if the link had not been replaced.
            ASSERT_EQ(::lstat(path.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_FALSE(view->document().file()->modified());
            ui.takeBoxes();
            // A save must also record the file it has just written as the one the user knows;
            // otherwise its own change would raise the question here.
            EXPECT_TRUE(view->save()) << "saved again without a question";
            EXPECT_TRUE(ui.takeBoxes().empty());
        }
        ::chmod(path.c_str(), 0644);
        ::unlink(path.c_str());
    }
    // Giving a file to another user needs root, and there must be such a user to give it to.
    if (!root || !nobody)
        return;
    // Root saving a user's file: asked when the user's bits forbid it, the owner kept otherwise.
    for (const mode_t mode : {0644, 0666}) {
        SCOPED_TRACE(mode);
        RecordingWindow window;
        WindowDocumentView* view = openIn(window, "old\n");
        const std::string path = view->document().file()->path();
        // Owner and bits are changed after loading. That leaves the contents and the modification
        // time alone, so the save must not report the file as changed on disk.
        ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(view->insertLine(true, 1, "// edited"));
        if (mode == 0644)
            ui.answerNo();
        // With 0644 others may not write, so root is asked and No stops the save; with 0666
        // everyone may, and it is saved unasked.
        EXPECT_EQ(view->save(), mode == 0666);
        EXPECT_EQ(ui.shownTexts(), mode == 0644 ? std::vector<std::string>{readOnly} : std::vector<std::string>{});
        ui.takeBoxes();
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, nobody->pw_uid);
        // The mask drops the file type from st_mode and leaves the permission bits to compare.
        EXPECT_EQ(info.st_mode & 07777, mode);
        ::unlink(path.c_str());
    }
}

// A link the user chose in Save As is written through, then and at every later save, unasked.
TEST_F(LayerTest, SavingThroughALinkTheUserChoseAsksOnlyOnce) {
    // A link that appears in place of the loaded file is asked about and replaced; here the user
    // named the link, so the text goes to its target and the link stays.
    RecordingWindow window;
    WindowDocumentView* view = openIn(window, "old\n");
    const std::string target = dir.write("target.c", "target\n");
    const std::string link = dir.file("link.c");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ui.answerYes();
    ASSERT_TRUE(view->saveAs(link));
    EXPECT_EQ(ui.takeBoxes().size(), 1u) << "the overwrite question";
    ASSERT_TRUE(view->insertLine(true, 1, "// again"));
    EXPECT_TRUE(view->save());
    EXPECT_TRUE(ui.takeBoxes().empty());
    // The added line in the target shows that the second save went through the link too.
    EXPECT_EQ(TempDir::read(target), "// again\nold\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A user other than root is asked about a 0444 file of their own too.
TEST_F(LayerTest, AUserIsAskedBeforeSavingTheirReadOnlyFile) {
    const passwd* nobody = testing::nobodyUser();
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root to become another user";
    const std::string path = dir.write("mine/a.c", "old\n");
    // The user owns the directory as well and could replace the file in it, so the question has to
    // come from the file's own bits.
    ASSERT_EQ(::chown(dir.file("mine").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The other user must be able to pass through the test directory to reach the file.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    // The checks run in a child process, so each step that goes wrong returns its own number: 1
    // for opening, 2 for editing, 3 for a save that went ahead, 4 for a different question. 0
    // means all went as expected.
    testing::ChildAs child(*nobody, [&] {
        ui.takeBoxes();
        RecordingWindow window;
        WindowDocumentView* view = window.files.add(WindowDocumentView::openDocumentFile(path, false));
        if (!view)
            return 1;
        if (!view->insertLine(true, 1, "// edited"))
            return 2;
        ui.answerNo();
        if (view->save())
            return 3;
        const std::vector<std::string> shown = ui.shownTexts();
        return shown == std::vector<std::string>{"Question: The file (" + path + ") is read-only.\nSave it as some other file?"} ? 0 : 4;
    });
    EXPECT_EQ(child.exitStatus(), 0);
    // The parent reads the file itself, so the result does not rest on what the child reported.
    EXPECT_EQ(TempDir::read(path), "old\n");
}

} // namespace
} // namespace znl
