// The files of a document window, and opening and saving them with their messages and questions.
#include "tests/document_layer/layer_fixture.h"

#include "platform/core/memory.h"

namespace znl {
namespace {

using testing::LayerTest;
using testing::RecordingWindow;
using testing::TempDir;

TEST_F(LayerTest, SwitchingTheCurrentFileAndBackRestoresBarsAndScrollPosition) {
    RecordingWindow window;
    WindowDocumentView* first = openIn(window, "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "first.c");
    window.display->firstLine = 7;
    window.display->firstColumn = 3;
    window.display->showLineNumbers = false;
    WindowDocumentView* second = openIn(window, "x\n", "second.c");
    EXPECT_EQ(window.files.current(), second);
    EXPECT_EQ(window.display->shown, second);
    EXPECT_EQ(window.display->firstLine, 1);
    window.display->showNestings = false;

    window.files.select(1);
    EXPECT_EQ(window.display->shown, first);
    EXPECT_EQ(window.display->firstLine, 7);
    EXPECT_EQ(window.display->firstColumn, 3);
    EXPECT_FALSE(window.display->showLineNumbers);
    EXPECT_TRUE(window.display->showNestings) << "the first file's own choice";
    EXPECT_EQ(window.fileChanges, 3);
    EXPECT_EQ(first->attachedWindow(), window.display);
    EXPECT_EQ(second->attachedWindow(), nullptr);
}

TEST_F(LayerTest, ClosingTheCurrentFileMakesTheOneBeforeItCurrentAndTheLastClosesTheViewWindow) {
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
            EXPECT_EQ(window.files.current(), views[c.current - 1]) << "removing " << c.removed;
            EXPECT_EQ(window.display->shown, views[c.current - 1]);
        }
    }
}

TEST_F(LayerTest, AFileListFindsAndNamesItsFilesByTheirExactPaths) {
    RecordingWindow window;
    openIn(window, "x\n", "One.c");
    openIn(window, "y\n", "two.h");
    EXPECT_EQ(window.files.find(dir.file("two.h")), 2);
    EXPECT_EQ(window.files.find(dir.file("one.c")), 0) << "file names are case-sensitive";
    EXPECT_EQ(window.files.entryName(1), "One.c");
    EXPECT_EQ(window.files.entryPath(2), dir.file("two.h"));
    EXPECT_EQ(window.files.entryName(3), "");
    EXPECT_TRUE(window.files.compactAll());
}

TEST_F(LayerTest, AFileIsNotAddedWithoutAViewWindow) {
    RecordingWindow window;
    window.refuseViewWindow = true;
    EXPECT_EQ(window.files.add(open()), nullptr);
    EXPECT_EQ(window.files.count(), 0);
}

TEST_F(LayerTest, AnEntryTheListCannotTakeLeavesItAsItWas) {
    RecordingWindow window;
    std::vector<WindowDocumentView*> views;
    for (std::uint32_t n = 1; n <= 5; ++n) // the list's first block is full
        views.push_back(openIn(window, "x\n", ("f" + std::to_string(n) + ".c").c_str()));
    window.files.select(2);
    const int fileChanges = window.fileChanges;
    ui.takeBoxes();

    EXPECT_EQ(window.files.add(nullptr), nullptr) << "a view that could not be made";
    {
        Owned<WindowDocumentView> copy = WindowDocumentView::copyOf(*views[0]);
        ASSERT_NE(copy, nullptr);
        allocation_faults::Scope faults;
        allocation_faults::failRequest(1); // the list's room for a sixth entry
        EXPECT_EQ(window.files.add(std::move(copy)), nullptr);
    }
    EXPECT_EQ(window.files.count(), 5);
    EXPECT_EQ(window.files.current(), views[1]);
    EXPECT_EQ(window.display->shown, views[1]);
    EXPECT_EQ(window.fileChanges, fileChanges);
    EXPECT_EQ(views[0]->document().users(), 1) << "the copy the list could not take is gone";
    EXPECT_TRUE(ui.boxes.empty()) << "the caller reports it";
    ASSERT_NE(window.files.add(WindowDocumentView::copyOf(*views[0])), nullptr) << "room once memory is back";
    EXPECT_EQ(window.files.count(), 6);
}

TEST_F(LayerTest, OpeningReportsAMissingFileAndMemoryRunningOut) {
    EXPECT_EQ(WindowDocumentView::openDocumentFile(dir.file("missing.c"), false), nullptr);
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Cannot open file [" + dir.file("missing.c") + "]."});

    const std::string path = dir.write("a.c", "x\n");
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

    ui.answerNo().answerNo();
    EXPECT_FALSE(view->saveAs(other));
    EXPECT_FALSE(view->saveCopy(other));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>(2, "Question: File " + other + " already exists.\nOverwrite the file?"));
    EXPECT_EQ(TempDir::read(other), "keep me\n");
    EXPECT_EQ(view->document().file()->path(), dir.file("a.c"));

    ui.answerYes();
    ASSERT_TRUE(view->saveCopy(other));
    EXPECT_EQ(TempDir::read(other), "// added\nnew text\n");
    EXPECT_TRUE(view->document().file()->modified()) << "a copy leaves the document as it is";
    EXPECT_EQ(view->document().file()->path(), dir.file("a.c"));

    const int bars = window.bars;
    ASSERT_TRUE(view->saveAs(dir.file("fresh.c"))); // no file there: no question
    EXPECT_EQ(view->document().file()->path(), dir.file("fresh.c"));
    EXPECT_FALSE(view->document().file()->modified());
    EXPECT_GT(window.bars, bars);
    EXPECT_TRUE(ui.takeBoxes().size() == 3);
}

} // namespace
} // namespace znl
