// The viewed document: its users, the view state that each view keeps, the selected block, and
// the hooks that keep selection, top line, symbols and blocks in step with loading, edits and runs.
#include "document/viewed_document.h"

#include "platform/core/memory.h"
#include "preprocess/run.h"
#include "tests/document/document_fixture.h"
#include "tests/document/text_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace znl {
namespace {

using testing::DocumentTest;

TEST_F(DocumentTest, StartsEmptyWithTheViewSettings) {
    // The settings are written before `create`, which takes its view state from the profile. A
    // document made earlier would not show that these values were read.
    ASSERT_TRUE(profile().setShowTabs(false));
    ASSERT_TRUE(profile().setNewTabSize(3));
    const Owned<VIEWED_DOCUMENT> fresh = VIEWED_DOCUMENT::create(true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->sourceFile(), nullptr);
    EXPECT_EQ(fresh->sourceFile()->lineCount(), 0);
    EXPECT_TRUE(fresh->useRecentList());
    EXPECT_EQ(fresh->topLine(), 0);
    EXPECT_FALSE(fresh->showTabs());
    EXPECT_EQ(fresh->newTabSize(), 3);
    EXPECT_EQ(fresh->users(), 0);

    allocation_faults::Scope faults;
    // With an allocation made to fail, `create` answers null instead of handing out a half-built
    // document.
    allocation_faults::failRequest(1);
    EXPECT_EQ(VIEWED_DOCUMENT::create(false), nullptr);
}

TEST_F(DocumentTest, TheLastUserToLeaveDestroysIt) {
    useTwoViews();
    rightUse.reset();
    EXPECT_EQ(document->users(), 1);
    EXPECT_EQ(document->currentView(), &left) << "another view leaving keeps the current one";
    rightUse = DocumentUse(*document, &right);
    // Moving the hold leaves the count at 2, one for each view. Had the moved-from `leftUse` still
    // counted, the later resets would not bring the document to its last user.
    DocumentUse moved = std::move(leftUse);
    EXPECT_EQ(document->users(), 2) << "a hold that moves counts once";
    moved.reset();
    // The view that leaves here is the current one, so no view is current, although the right view
    // still keeps the document alive.
    EXPECT_EQ(document->currentView(), nullptr);
    rightUse.reset(); // the last one: gone (the sanitizer build sees a leak otherwise)
    // The last reset destroyed the document, so this pointer dangles. It is cleared so that
    // nothing later can follow it.
    document = nullptr;
}

TEST_F(DocumentTest, LoadingAndClosingSetTheViewStateAfresh) {
    ASSERT_TRUE(profile().setShowComplete(false));
    open();
    EXPECT_EQ(document->topLine(), 1);
    EXPECT_FALSE(document->showComplete());
    ASSERT_TRUE(runPlain(*document));
    // Top line, selection and block all get values that a fresh load would not give, so the checks
    // after `revert` can tell a reset from state left over.
    document->setTopLine(4);
    document->selectTo(2, 1);
    document->selectBlockAt(3, 0, false);
    ASSERT_NE(document->selectedBlock(), nullptr);

    // The setting changes between load and revert. The view must then show the new value, which
    // proves that a revert reads the profile again and does not keep the old mode.
    ASSERT_TRUE(profile().setShowComplete(true));
    ASSERT_TRUE(document->revert());
    EXPECT_EQ(document->topLine(), 1);
    EXPECT_TRUE(document->showComplete());
    EXPECT_TRUE(document->selection().empty());
    EXPECT_EQ(document->selectedBlock(), nullptr);
    EXPECT_EQ(document->blocks(), nullptr);

    document->selectTo(2, 1);
    document->close(false);
    // Without lines the top line is 0, whereas a freshly loaded text starts at 1.
    EXPECT_EQ(document->topLine(), 0);
    EXPECT_TRUE(document->selection().empty());
    EXPECT_EQ(document->symbols(), nullptr);
    EXPECT_TRUE(document->showComplete()) << "the setting, without lines";
}

TEST_F(DocumentTest, TwoViewsOfOneDocumentKeepTheirOwnState) {
    open();
    ASSERT_TRUE(runPlain(*document));
    DocumentUse leftView(*document, &left);
    EXPECT_EQ(document->setCurrentView(&left), nullptr);
    // The first `selectTo` on an empty selection sets anchor and caret together; the second moves
    // only the caret. The selection thus runs from 5:3 to 6:4.
    document->selectTo(5, 3);
    document->selectTo(6, 4);
    document->setTopLine(5);
    document->setShowTabs(false);
    document->setHighlightComments(true);
    document->selectBlockAt(6, 0, false);
    const Block* f = document->selectedBlock();
    ASSERT_NE(f, nullptr);

    // `setCurrentView` returns the view that was current until now: null at the first call above,
    // the left view here. The left view's state is parked in it by the same call.
    EXPECT_EQ(document->setCurrentView(&right), &left);
    EXPECT_TRUE(left.isParked());
    EXPECT_EQ(document->topLine(), 5) << "a view that never parked takes the document as it stands";
    // The right view has taken over the left view's selection. Without clearing it, the next
    // `selectTo` would only move the caret and leave the anchor at 5:3.
    document->clearSelection();
    document->selectTo(2, 1);
    document->setTopLine(2);
    document->setShowTabs(true);
    document->setHighlightComments(false);
    document->setShowComplete(false);
    document->clearSelectedBlock();

    // The second round shows that taking state back from a view does not use it up: both views can
    // be parked and restored again with the same result.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(document->setCurrentView(&left), &right);
        EXPECT_FALSE(left.isParked());
        // An endpoint holds line, column, the characters before it and the columns it covers:
        // column 3 has two characters before it and is one column wide.
        EXPECT_EQ(document->selection().anchor, (SelectionEndpoint{5, 3, 2, 1}));
        EXPECT_EQ(document->selection().caret, (SelectionEndpoint{6, 4, 3, 1}));
        EXPECT_EQ(document->topLine(), 5);
        EXPECT_FALSE(document->showTabs());
        EXPECT_TRUE(document->highlightComments());
        EXPECT_TRUE(document->showComplete());
        EXPECT_EQ(source().lineCount(), 11);
        // No run or edit came between, so the block list is the same one and the restored
        // selection is the very same `Block`.
        EXPECT_EQ(document->selectedBlock(), f);

        EXPECT_EQ(document->setCurrentView(&right), &left);
        EXPECT_EQ(document->selection().anchor, (SelectionEndpoint{2, 1, 0, 1}));
        EXPECT_EQ(document->topLine(), 2);
        EXPECT_TRUE(document->showTabs());
        EXPECT_FALSE(document->highlightComments());
        EXPECT_FALSE(document->showComplete());
        EXPECT_EQ(source().lineCount(), 6) << "included lines only";
        EXPECT_EQ(document->selectedBlock(), nullptr);
    }
    leftView.reset();
}

TEST_F(DocumentTest, SelectionQueriesAndCopyCountLinesAsTheViewShowsThem) {
    testing::RecordingClipboard clipboard;
    open();
    ASSERT_TRUE(runPlain(*document));
    document->setShowComplete(false);
    document->selectTo(lineWith("}"), 1);
    document->selectTo(lineWith("int last;"), 5);
    ASSERT_TRUE(document->copySelection(nullptr));
    EXPECT_EQ(clipboard.text, "}\nint l") << "the hidden lines between them are not copied";
    // `selectedText` answers only for a selection within one line; this one spans two, so it gives
    // nothing although the copy above succeeded.
    EXPECT_FALSE(document->selectedText().has_value());
    std::uint32_t first = 0, last = 0;
    ASSERT_TRUE(document->selectedLines(false, &first, &last));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 6);

    document->clearSelection();
    document->selectTo(4, 3);
    document->selectTo(4, 5);
    EXPECT_EQ(document->selectedText(), "c()");
}

TEST_F(DocumentTest, SelectedBlockAndHiddenLinesInBothModes) {
    open();
    document->selectBlockAt(6, 0, false);
    EXPECT_EQ(document->selectedBlock(), nullptr) << "no blocks before a run";
    EXPECT_FALSE(document->isLineHidden(9));
    ASSERT_TRUE(runPlain(*document));

    document->selectBlockAt(6, 3, false); // deeper than the line's blocks: the innermost one
    ASSERT_NE(document->selectedBlock(), nullptr);
    std::uint32_t first = 0, last = 0;
    ASSERT_TRUE(document->selectedBlockLines(&first, &last));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 7);
    EXPECT_TRUE(document->isLineInSelectedBlock(7));
    EXPECT_FALSE(document->isLineInSelectedBlock(8));
    EXPECT_TRUE(document->isLineHidden(9));
    EXPECT_FALSE(document->isLineHidden(11));

    document->setShowComplete(false);
    ASSERT_TRUE(document->selectedBlockLines(&first, &last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 5);
    EXPECT_TRUE(document->isLineInSelectedBlock(5));
    EXPECT_FALSE(document->isLineInSelectedBlock(6));
    EXPECT_FALSE(document->isLineHidden(6)) << "the collapsed view shows included lines only";

    // With the last argument true, choosing a block that is already selected deselects it, and the
    // same call again selects it. With false, as above, it selects.
    document->selectBlockAt(4, 0, true);
    EXPECT_EQ(document->selectedBlock(), nullptr) << "toggled off";
    document->selectBlockAt(4, 0, true);
    ASSERT_NE(document->selectedBlock(), nullptr);
    // The selected block belongs to the list being freed, so the selection must go with it;
    // otherwise the queries below would read a destroyed block.
    document->freeBlocks();
    EXPECT_EQ(document->selectedBlock(), nullptr) << "freed with its list";
    EXPECT_FALSE(document->isLineInSelectedBlock(4));
    EXPECT_FALSE(document->selectedBlockLines(&first, &last));
}

TEST_F(DocumentTest, ABlockParkedInAViewIsGoneOnceARunReplacedTheList) {
    open();
    ASSERT_TRUE(runPlain(*document));
    useTwoViews();
    document->selectBlockAt(6, 0, false);
    ASSERT_NE(document->selectedBlock(), nullptr);
    // Switching away parks the block selection in the left view. The next run replaces the list it
    // came from, so switching back must not bring it to life again.
    document->setCurrentView(&right);
    ASSERT_TRUE(runPlain(*document));
    document->setCurrentView(&left);
    EXPECT_EQ(document->selectedBlock(), nullptr);
    rightUse.reset();
}

TEST_F(DocumentTest, EditsClearTheSelectionFreeTheSymbolsAndMoveTheBlocks) {
    open();
    ASSERT_TRUE(runPlain(*document));
    ASSERT_NE(document->symbols(), nullptr);
    document->setShowComplete(false);
    document->selectBlockAt(4, 0, false);
    const Block* f = document->selectedBlock();
    ASSERT_NE(f, nullptr);

    document->selectTo(1, 1);
    ASSERT_TRUE(document->insertLine(true, 1, "// new"));
    EXPECT_TRUE(document->selection().empty());
    EXPECT_EQ(document->symbols(), nullptr);
    // `firstLine` counts lines of the whole text even in the collapsed view: 5 becomes 6 after the
    // insertion and 5 again once a line above the block is deleted.
    EXPECT_EQ(f->firstLine, 6) << "the block keeps its braces";
    EXPECT_EQ(document->selectedBlock(), f);

    // The insertion cleared the selection, so a new one is made before each further edit;
    // otherwise the checks would pass without that edit doing anything.
    document->selectTo(1, 1);
    ASSERT_TRUE(document->deleteLine(lineWith("int b;")));
    EXPECT_TRUE(document->selection().empty());
    EXPECT_EQ(f->firstLine, 5);
    EXPECT_EQ(textOf(lineWith("void f() {")), "void f() {");

    document->selectTo(1, 1);
    ASSERT_TRUE(document->replaceLine(1, "// changed"));
    EXPECT_FALSE(document->selection().empty()) << "a replaced line keeps the selection";
    document->setShowComplete(true);
    ASSERT_TRUE(document->convertTabs(4));
    EXPECT_TRUE(document->selection().empty());
}

TEST_F(DocumentTest, ARunKeepsTheSameSourceLineAtTheTop) {
    open();
    ASSERT_TRUE(runPlain(*document));
    // More hidden lines above the top line after the next run.
    ASSERT_TRUE(document->replaceLine(1, "#if 0"));
    document->setShowComplete(false);
    document->setTopLine(lineWith("int last;"));
    ASSERT_EQ(document->topLine(), 6);
    document->selectTo(2, 1);
    ASSERT_TRUE(runPlain(*document));
    // `#if 0` now hides two more lines above `int last;`, so its shown number falls from 6 to 4
    // while the text at the top stays the same.
    EXPECT_EQ(document->topLine(), 4);
    EXPECT_EQ(textOf(document->topLine()), "int last;");
    EXPECT_TRUE(document->selection().empty());

    document->setShowComplete(true);
    ASSERT_TRUE(document->replaceLine(1, "#if 1"));
    ASSERT_TRUE(runPlain(*document));
    EXPECT_EQ(document->topLine(), 4) << "all lines show: the line number stays";
    ASSERT_TRUE(document->replaceLine(1, "#if 0"));
    document->setShowComplete(false);
    // `int b;` still shows here, because the edit to `#if 0` hides nothing until the next run
    // evaluates it.
    document->setTopLine(lineWith("int b;"));
    ASSERT_TRUE(runPlain(*document));
    EXPECT_EQ(textOf(document->topLine()), "void f() {") << "a top line hidden now gives the next shown one";
}

TEST_F(DocumentTest, AFailedRunLeavesTopLineAndSelection) {
    open("int a;\n}\nint b;\n");
    document->setTopLine(3);
    document->selectTo(3, 1);
    // The answer is queued before the run because the question comes up inside it. Answering no
    // makes the run fail, and only a successful run clears the selection and moves the top line.
    ui.answerNo(); // "Unmatched } ..."
    EXPECT_FALSE(runPlain(*document));
    EXPECT_EQ(document->topLine(), 3);
    EXPECT_FALSE(document->selection().empty());
}

/// Compiler predefines of a system without any.
class NoPredefines : public CompilerPredefines {
public:
    // Null means that there is nothing to define. A full run goes through with that, and as no
    // string is handed out, the free methods have nothing to release.
    const char* createDefineString(const char*, const char*) override { return nullptr; }
    void freeDefineString() override {}
    const char* createUndefineString(const char*) override { return nullptr; }
    void freeUndefineString() override {}
};

/// Does `action` in the first time slice that a background run gives.
class SlicingUi : public testing::ScriptedUi {
public:
    explicit SlicingUi(std::function<void()> action) : action_(std::move(action)) {}
    void yield() override {
        ScriptedUi::yield();
        // The exchange empties `action_` before calling it, so the action happens once, even if it
        // leads to another `yield` itself.
        if (action_)
            std::exchange(action_, nullptr)();
    }

private:
    std::function<void()> action_;
};

TEST_F(DocumentTest, ABackgroundRunKeepsTheTopLineOfTheViewItStartedIn) {
    open();
    ASSERT_TRUE(runPlain(*document));
    useTwoViews();
    ASSERT_TRUE(document->replaceLine(1, "#if 0"));
    document->setShowComplete(false);
    document->setTopLine(lineWith("int last;"));
    document->selectTo(1, 1);

    // The switch happens in the middle of the run. The run must therefore put its new top line
    // into the left view, where it started, and not into whichever view is current at its end.
    SlicingUi slicing([&] {
        document->setCurrentView(&right);
        document->setShowComplete(true);
        document->setTopLine(2);
    });
    RunSettings settings;
    settings.processBackgroundInitially = true;
    NoPredefines predefines;
    ASSERT_TRUE(runFull(*document, settings, predefines));
    // Unless the run yielded, the action never took place and the checks below would say nothing
    // about switching views.
    EXPECT_GT(slicing.yields, 0);
    EXPECT_EQ(document->topLine(), 2) << "the view the user switched to keeps its own line";

    document->setCurrentView(&left);
    // The parked left view was brought up to date as well: its top line still shows the same text,
    // and its selection is cleared although it was not current when the run ended.
    EXPECT_EQ(textOf(document->topLine()), "int last;");
    EXPECT_TRUE(document->selection().empty());
    rightUse.reset();
}

TEST_F(DocumentTest, AViewLeavingDuringABackgroundRunTakesItsLineAlong) {
    open();
    useTwoViews();
    document->setTopLine(3);
    SlicingUi slicing([&] {
        document->setCurrentView(&right);
        document->setTopLine(2);
        leftUse.reset();
    });
    RunSettings settings;
    settings.processBackgroundInitially = true;
    NoPredefines predefines;
    ASSERT_TRUE(runFull(*document, settings, predefines));
    EXPECT_EQ(document->topLine(), 2);
}

} // namespace
} // namespace znl
