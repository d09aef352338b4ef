// Views of one document in several windows: what one view's change does to the others, the
// copy of a view, going to lines and the view flags, freeing with its questions, and the busy rules.
#include "tests/document_layer/layer_fixture.h"

#include "preprocess/source_file.h"

namespace znl {
namespace {

using testing::LayerTest;
using testing::RecordingDisplay;
using testing::RecordingWindow;

// The fixture opens one document in leftWindow and gives rightWindow a copy of that view, so both
// views share a single document while each keeps its own caret, selection and display. The
// windows' file lists hold the views; left and right only borrow them.
class TwoWindowsTest : public LayerTest {
protected:
    void SetUp() override {
        left = openIn(leftWindow);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them again.
        ASSERT_NE(left, nullptr);
        right = rightWindow.files.add(WindowDocumentView::copyOf(*left));
        ASSERT_NE(right, nullptr);
    }

    RecordingWindow leftWindow, rightWindow;
    WindowDocumentView* left = nullptr;
    WindowDocumentView* right = nullptr;
};

TEST_F(TwoWindowsTest, AnEditInOneClearsTheOthersSelectionAndKeepsItsCaretOnItsTextLine) {
    right->goToLine(6, DocumentView::kScrollIntoView); // "  c();"
    right->extendSelection(2, 1);
    right->extendSelection(3, DocumentView::kEndOfLine);
    left->goToLine(2, DocumentView::kCaretOnly);
    const int rightTitles = rightWindow.titles;
    rightWindow.display->refreshes.clear();
    leftWindow.display->refreshes.clear();

    ASSERT_TRUE(left->deleteLine(2));
    // The views take turns with the state in the shared document. use() brings the right view's
    // own state back before it is read; left was the last to work on it.
    right->use();
    EXPECT_TRUE(right->document().selection().empty());
    EXPECT_EQ(textOf(*right, right->currentLine()), "  c();");
    EXPECT_GT(rightWindow.titles, rightTitles) << "the other window's title shows the change";
    EXPECT_EQ(rightWindow.display->refreshes, std::vector<int>{36});
    EXPECT_TRUE(leftWindow.display->refreshes.empty()) << "the sender repaints itself";

    ASSERT_TRUE(left->insertLine(true, 1, "// new"));
    right->use();
    EXPECT_EQ(textOf(*right, right->currentLine()), "  c();");
    EXPECT_TRUE(right->document().file()->modified());
}

TEST_F(TwoWindowsTest, EachViewKeepsItsOwnStateAndTheCopyStartsWhereTheSourceStood) {
    leftWindow.display->firstLine = 4;
    leftWindow.display->showNestings = false;
    left->goToLine(5, DocumentView::kCaretOnly);
    left->extendSelection(5, 1);
    left->extendSelection(6, 2);
    RecordingWindow third;
    WindowDocumentView* copy = third.files.add(WindowDocumentView::copyOf(*left));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(third.display->firstLine, 4);
    EXPECT_FALSE(third.display->showNestings);
    EXPECT_EQ(copy->currentLine(), 5);
    EXPECT_EQ(copy->document().selection().caret.line, 6);
    // Each view counts as one user of the document: left, right and this copy make three.
    EXPECT_EQ(copy->document().users(), 3);

    copy->goToLine(9, DocumentView::kCaretOnly);
    left->use();
    EXPECT_EQ(left->currentLine(), 5);
    EXPECT_EQ(left->document().selection().caret.line, 6);
}

TEST_F(TwoWindowsTest, ARunRefreshesEveryViewOfTheDocumentAndKeepsTheOtherCaretsTextLine) {
    right->goToLine(11, DocumentView::kCaretOnly);
    right->setShowComplete(false); // before the run: no map yet, every line counts
    right->extendSelection(3, 1);
    leftWindow.display->refreshes.clear();
    rightWindow.display->refreshes.clear();

    ASSERT_TRUE(left->preprocess(nullptr));
    // A run refreshes the view that started it as well, unlike an edit, whose sender gets no
    // refresh.
    EXPECT_EQ(leftWindow.display->refreshes, std::vector<int>{40});
    EXPECT_EQ(rightWindow.display->refreshes, std::vector<int>{40});
    EXPECT_EQ(ui.beeps, 1);
    right->use();
    EXPECT_EQ(right->currentLine(), 6) << "the collapsed view counts 2, 3, 5, 6, 7, 11";
    EXPECT_EQ(textOf(*right, right->currentLine()), "int last;");
    EXPECT_TRUE(right->document().selection().empty());
}

TEST_F(TwoWindowsTest, AnsweringNoToFreeingTouchesNothing) {
    ASSERT_TRUE(left->preprocess(nullptr));
    left->setShowComplete(false);
    left->goToLine(6, DocumentView::kCaretOnly); // "int last;"
    left->selectBlock(4, 0, false);
    // Freeing drops the information the document holds, not the document itself, so this reference
    // serves until the end of the test.
    VIEWED_DOCUMENT& document = left->document();
    ASSERT_NE(document.symbols(), nullptr);
    ASSERT_NE(document.selectedBlock(), nullptr);
    leftWindow.display->refreshes.clear();
    rightWindow.display->refreshes.clear();

    // One answer is queued for each question, in the order the two calls ask them.
    ui.answerNo().answerNo();
    left->freePreprocessInfo();
    left->freeSymbolList();
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"Question: Free preprocessed information?",
                                                         "Question: Free symbol list?"}));
    EXPECT_NE(document.symbols(), nullptr);
    EXPECT_NE(document.blocks(), nullptr);
    EXPECT_TRUE(document.sourceFile()->showsIncludedOnly());
    EXPECT_NE(document.selectedBlock(), nullptr);
    EXPECT_EQ(left->currentLine(), 6);
    EXPECT_TRUE(leftWindow.display->refreshes.empty());
    EXPECT_TRUE(rightWindow.display->refreshes.empty());

    // The same call with Yes shows that the refusal, not some other condition, kept everything in
    // place above.
    ui.answerYes();
    left->freePreprocessInfo();
    EXPECT_EQ(document.blocks(), nullptr);
    EXPECT_FALSE(document.sourceFile()->showsIncludedOnly());
    EXPECT_EQ(textOf(*left, left->currentLine()), "int last;") << "the same text line, counted anew";
    EXPECT_NE(document.symbols(), nullptr) << "the symbol list has a question of its own";
    EXPECT_EQ(rightWindow.display->refreshes, std::vector<int>{40});
}

TEST_F(TwoWindowsTest, AnEditWhileTheDocumentIsProcessedIsRefusedAndNothingMayCloseIt) {
    // The flags start at the value the test hopes for, and one wrong result in any slice flips
    // them for good, so a later slice cannot hide it.
    bool editRefused = true, reloadRefused = true, closable = false;
    int slices = 0;
    // The slice hook runs while the document is being processed. It tries edits through both
    // views, since the refusal belongs to the shared document and not to the view that started the
    // run.
    ui.slice = [&] {
        ++slices;
        editRefused = editRefused && !right->insertLine(true, 1, "x") && !left->deleteLine(1);
        reloadRefused = reloadRefused && !right->reload();
        closable = closable || left->closable() || right->closable();
    };
    rightWindow.display->repaints.clear();
    ASSERT_TRUE(left->preprocess(nullptr));
    // The hook refers to local variables of this test, so it must not stay behind in ui once they
    // are gone.
    ui.slice = nullptr;
    // Without at least one slice the flags would still have their starting values and the checks
    // below would prove nothing.
    EXPECT_GT(slices, 0);
    EXPECT_TRUE(editRefused);
    EXPECT_TRUE(reloadRefused);
    EXPECT_FALSE(closable);
    EXPECT_TRUE(rightWindow.display->repaints.empty());
    EXPECT_EQ(left->document().file()->storedLineCount(), 11);
    EXPECT_TRUE(left->closable());
}

TEST_F(TwoWindowsTest, ReloadStartsEveryViewAfresh) {
    right->goToLine(7, DocumentView::kScrollIntoView);
    right->extendSelection(7, 1);
    rightWindow.display->firstLine = 5;
    // This deletion is not saved, so the 11 lines after the reload can only come from the file on
    // disk.
    ASSERT_TRUE(left->deleteLine(1));
    ASSERT_TRUE(left->reload());
    EXPECT_EQ(left->document().file()->storedLineCount(), 11);
    EXPECT_FALSE(left->document().file()->modified());
    right->use();
    EXPECT_EQ(right->currentLine(), 1);
    EXPECT_EQ(rightWindow.display->firstLine, 1);
    EXPECT_TRUE(right->document().selection().empty());
    // Only the last refresh is compared, because the deletion before the reload may have added an
    // entry of its own.
    EXPECT_EQ(rightWindow.display->refreshes.back(), -1);
    EXPECT_EQ(leftWindow.display->refreshes.back(), -1);
}

TEST_F(LayerTest, GoingToALineTakesTheNearestLineAndScrollsOnlyWhenAsked) {
    RecordingWindow window;
    WindowDocumentView* view = openIn(window);
    RecordingDisplay& display = *window.display;
    struct Case {
        std::uint32_t line;
        int mode;
        std::uint32_t current;
        int firstShown;
    } cases[] = {
        {0, DocumentView::kScrollIntoView, 1, 1},
        {99, DocumentView::kCaretOnly, 11, 1},
        {99, DocumentView::kScrollIntoView, 11, 2},
        {5, DocumentView::kScrollIntoView, 5, 2}, // in view: never scrolls
        {1, DocumentView::kCentre, 1, 1},
    };
    for (const Case& c : cases) {
        view->goToLine(c.line, c.mode);
        EXPECT_EQ(view->currentLine(), c.current) << c.line << " mode " << c.mode;
        EXPECT_EQ(display.firstLine, c.firstShown) << c.line << " mode " << c.mode;
    }
}

TEST_F(LayerTest, ShowCompleteKeepsTheCurrentAndTheFirstShownLineOnTheirTextLines) {
    RecordingWindow window;
    WindowDocumentView* view = openIn(window);
    ASSERT_TRUE(view->preprocess(nullptr));
    window.display->firstLine = 5;
    view->goToLine(11, DocumentView::kCaretOnly);
    view->extendSelection(6, 1);
    view->setShowComplete(false);
    EXPECT_EQ(view->currentLine(), 6);
    EXPECT_EQ(window.display->firstLine, 3) << "real line 5 is the collapsed view's line 3";
    EXPECT_TRUE(view->document().selection().empty());
    EXPECT_FALSE(profile().showComplete());
    view->setShowComplete(true);
    EXPECT_EQ(view->currentLine(), 11);
    EXPECT_EQ(window.display->firstLine, 5);
}

TEST_F(LayerTest, TheTabSizeIsWrittenOnlyWhenItChanges) {
    RecordingWindow window;
    WindowDocumentView* view = openIn(window);
    const std::uint32_t size = view->tabSize();
    const int staleBefore = window.staleMenus;
    view->setTabSize(size);
    view->setNewTabSize(view->document().newTabSize());
    view->setShowTabs(view->document().showTabs());
    // The search finds any key that contains this word, so a written new tab size would be caught
    // by it as well.
    EXPECT_EQ(profileText().find("TabSize"), std::string::npos) << profileText();
    EXPECT_EQ(profileText().find("ShowTabs"), std::string::npos);
    EXPECT_EQ(window.staleMenus, staleBefore);

    view->setTabSize(3);
    EXPECT_EQ(view->tabSize(), 3);
    EXPECT_EQ(profile().tabSize(), 3);
    // One relayout in total also proves that setting the unchanged values above caused none.
    EXPECT_EQ(window.display->relayouts, 1);
    EXPECT_GT(window.staleMenus, staleBefore);
}

TEST_F(LayerTest, ConvertingTabsToBlanksKeepsTheTabSizeAndToANewSizeTakesIt) {
    RecordingWindow window;
    WindowDocumentView* view = openIn(window, "\tx\n");
    // The first conversion must ignore this size and fill with the current tab size; the second
    // must take it over.
    view->setNewTabSize(2);
    ASSERT_TRUE(view->convertTabs(false));
    EXPECT_EQ(textOf(*view, 1), std::string(view->tabSize(), ' ') + "x");
    const std::uint32_t size = view->tabSize();
    // No tab is left in the text by now, so the change of the view's tab size is what shows the
    // effect.
    ASSERT_TRUE(view->convertTabs(true));
    EXPECT_EQ(view->tabSize(), 2);
    // If the starting size were already 2, the two conversions could not be told apart.
    EXPECT_NE(size, 2);
}

TEST_F(LayerTest, SelectionAndBlockRepaintOnlyTheRowsThatChange) {
    RecordingWindow window;
    WindowDocumentView* view = openIn(window);
    ASSERT_TRUE(view->preprocess(nullptr));
    // Opening and the run may have painted too, so the list is emptied before the steps that are
    // compared.
    std::vector<std::string>& repaints = window.display->repaints;
    repaints.clear();
    view->extendSelection(2, 1);
    view->extendSelection(4, 1); // grows at the caret
    view->extendSelection(3, 1); // shrinks
    view->clearSelection();
    view->selectBlock(6, 0, true);
    view->selectBlock(6, 0, true); // toggled off
    EXPECT_EQ(repaints, (std::vector<std::string>{"text 2-2", "text 2-4", "text 3-4", "text 2-3", "rows 5-7",
                                                  "rows 5-7"}));
}

} // namespace
} // namespace znl
