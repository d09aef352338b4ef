// The search bar through its widgets on a real document and view window: where searches land,
// what replace sessions leave, and the messages they give.
#include "tests/views/view_window_fixture.h"
#include "preprocess/source_file.h"
#include "viewer/search/history_edit.h"
#include "viewer/search/search_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace znl::testing {
namespace {

// Drives a SearchBar by clicking and typing into its child widgets, on a real document shown in a
// view window, and reads the outcome from the document's selection, its text and the scripted user
// interface. A test calls open first, since that creates both the document view and the bar; the
// other helpers dereference them. The bar asks a callback for its target, so it works on whatever
// file and view the fixture holds at that moment. Widgets are looked up by object names that are
// numbers, and the messages and beeps gather in ui until a test takes or resets them.
class SearchBarTest : public ViewWindowTest {
protected:
    void open(const char* text) {
        file = show(text);
        bar = std::make_unique<SearchBar>([this] { return SearchTarget{file, &view()}; });
    }
    QLineEdit& field(const char* number) { return *bar->findChild<QLineEdit*>(QString::fromLatin1(number)); }
    QPushButton& button(const char* number) { return *bar->findChild<QPushButton*>(QString::fromLatin1(number)); }
    QCheckBox& box(const char* number) { return *bar->findChild<QCheckBox*>(QString::fromLatin1(number)); }
    void setSearch(const char* text, bool caseSensitive, bool regular) {
        field("402").setText(QString::fromLatin1(text));
        box("407").setChecked(caseSensitive);
        box("408").setChecked(regular);
    }
    /// Line, first and last column of the view's mark; zeros without one on one line.
    std::array<int, 3> mark() {
        // A selection over several lines has no single pair of columns, so it gives the same zeros
        // as no selection. Real lines and columns start at 1, which keeps the zeros apart from a
        // true mark.
        SelectionEndpoint start, end;
        if (!file->document().selection().bounds(&start, &end) || start.line != end.line)
            return {0, 0, 0};
        const auto columns = file->document().selection().selectedColumns(start.line);
        return {static_cast<int>(start.line), columns->first, columns->last};
    }
    std::string text() {
        // The text is put together line by line with a newline after each, so the result ends in a
        // newline whatever the last line of the document had.
        std::string all;
        TEXT_FILE& lines = *file->document().file();
        for (std::uint32_t line = 1; line <= lines.lineCount(); ++line)
            all += std::string(lines.lineText(line)) + "\n";
        return all;
    }

    WindowDocumentView* file = nullptr;
    std::unique_ptr<SearchBar> bar;
};

TEST_F(SearchBarTest, SearchesLandOnTheExpectedLineAndColumns) {
    open("alpha beta alpha\n\tgamma Alpha\ndelta\nalpha\n");
    const int tab = file->tabSize();
    struct Case {
        const char* name;
        const char* pattern;
        bool caseSensitive, regular;
        std::uint32_t currentLine;
        std::vector<const char*> buttons; // pressed in order; the mark after the last is checked
        std::array<int, 3> expected;
        int beeps; // a wrap beeps
    } cases[] = {
        {"plain forward", "alpha", true, false, 1, {"403"}, {1, 1, 5}, 0},
        {"forward again overlaps", "alpha", true, false, 1, {"403", "403"}, {1, 12, 16}, 0},
        {"case-insensitive after a tab", "ALPHA", false, false, 2, {"403"}, {2, tab + 7, tab + 11}, 0},
        {"case-sensitive skips Alpha", "Alpha", true, false, 3, {"403"}, {2, tab + 7, tab + 11}, 1},
        {"regular expression", "^d.l", true, true, 1, {"405"}, {3, 1, 3}, 0},
        {"backward from the line before", "alpha", true, false, 3, {"404"}, {1, 12, 16}, 0},
        {"backward from a match", "alpha", true, false, 1, {"403", "403", "404"}, {1, 1, 5}, 0},
        {"backward from column 1 wraps", "alpha", true, false, 1, {"403", "404"}, {4, 1, 5}, 1},
        {"from top", "alpha", true, false, 3, {"405"}, {1, 1, 5}, 0},
        {"forward wraps at the end", "delta", true, false, 4, {"403"}, {3, 1, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document and one bar, so the selection, the current line and the
        // bar's idea of the active view are set anew. Otherwise a case could go on from the hit of
        // the one before it and not from its own line.
        file->clearSelection();
        file->goToLine(c.currentLine, DocumentView::kCaretOnly);
        bar->activeViewChanged();
        setSearch(c.pattern, c.caseSensitive, c.regular);
        ui.beeps = 0;
        for (const char* number : c.buttons)
            button(number).click();
        EXPECT_EQ(mark(), c.expected);
        EXPECT_EQ(file->currentLine(), c.expected[0]);
        EXPECT_EQ(ui.beeps, c.beeps);
        // A wrap is told by a beep alone; a message box here would mean that a search failed.
        EXPECT_TRUE(ui.takeBoxes().empty());
    }
}

TEST_F(SearchBarTest, ACrowdedBarKeepsItsFieldsUsableAndNothingMovesWhileOneWorks) {
    open("old one\nold two\n");
    bar->setReplaceShown(true);
    bar->resize(300, bar->sizeHint().height()); // narrower than its controls, as at a large scale factor
    bar->show();
    QApplication::processEvents();
    // The least width is measured in average characters of the field's own font, so the check
    // holds for whatever font and scale the test runs with.
    const int readable = field("402").fontMetrics().averageCharWidth() * 12;
    for (const char* number : {"402", "414", "415"})
        EXPECT_GE(field(number).width(), readable) << number << " is not a tiny box";
    bar->resize(1400, bar->height());
    QApplication::processEvents();
    // The geometry is taken before the session starts, in a bar wide enough for its controls. The
    // click then changes the button's text to a longer one, which would push the field aside if
    // the layout gave the button only the room its current text needs.
    const QRect with = field("415").geometry();
    setSearch("old", true, false);
    field("414").setText("new");
    QTest::mouseClick(&button("417"), Qt::LeftButton); // Find: the button now reads Replace Then Find
    QApplication::processEvents();
    EXPECT_EQ(button("417").text(), "Replace Then Find");
    EXPECT_EQ(field("415").geometry(), with) << "the field stays where the mouse left it";
}

TEST_F(SearchBarTest, SearchingForAWordTakesItAsTheSearchText) {
    open("one two\ntwo\n");
    file->goToLine(2, DocumentView::kCaretOnly);
    bar->searchFor("two");
    EXPECT_EQ(field("402").text(), "two");
    EXPECT_EQ(mark(), (std::array<int, 3>{2, 1, 3}));
}

TEST_F(SearchBarTest, NotFoundSaysSoAndForgetsTheMatch) {
    open("one\ntwo\n");
    setSearch("two", true, false);
    button("403").click();
    EXPECT_TRUE(bar->matchCurrent());
    setSearch("three", true, false);
    button("403").click();
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"Note: NOT FOUND!"}));
    EXPECT_FALSE(bar->matchCurrent());
}

TEST_F(SearchBarTest, EscapeCancelsASearchAndAReplaceAllFromTheirFirstLine) {
    open("x\nx\nx\n");
    setSearch("x", true, false);
    ui.pressKey(kKeyEscape);
    button("403").click();
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"Note: Search cancelled."}));
    EXPECT_FALSE(bar->matchCurrent());

    // Takes away the message of the cancelled search, so that the next comparison sees only what
    // the replace run says.
    ui.takeBoxes();
    bar->setReplaceShown(true);
    field("414").setText("y");
    ui.pressKey(kKeyEscape);
    button("418").click();
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"Note: Search cancelled."}));
    EXPECT_EQ(text(), "x\nx\nx\n") << "looked for at the first line, before anything was replaced";
}

TEST_F(SearchBarTest, TheREBoxGivesThePatternSyntaxInOneLine) {
    open("one\n");
    const QString syntax = box("408").toolTip();
    EXPECT_FALSE(syntax.contains('\n'));
    for (const char* part : {"[a-z]", "\\<", "\\{m,n\\}", "\\(...\\)", "\\|", "\\1-\\9"})
        EXPECT_TRUE(syntax.contains(QLatin1String(part))) << part;
}

// The group opened by \( is not closed, so the error lies at the end of the pattern and the
// message quotes it up to there, on a new line behind an opening bracket.
TEST_F(SearchBarTest, ABadPatternNamesItselfUpToTheError) {
    open("one\n");
    setSearch("a\\(b", true, true);
    button("403").click();
    const auto boxes = ui.takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_NE(boxes[0].text.find("\n[a\\(b"), std::string::npos) << boxes[0].text;
}

TEST_F(SearchBarTest, ALineThePatternIsTooComplexForIsPassedOverAndSaidSo) {
    const std::string hard = std::string(40, 'a') + "bx";
    open(("x\n" + hard + "\naab\n").c_str());
    setSearch("\\(a*\\)*b$", true, true); // backtracks exponentially on the second line
    button("403").click();
    EXPECT_EQ(mark(), (std::array<int, 3>{3, 1, 3})) << "the line after it is searched";
    EXPECT_EQ(ui.shownTexts(),
              (std::vector<std::string>{"ERROR: The pattern is too complex for this line.\nLine 2 was not searched."}));
}

TEST_F(SearchBarTest, TheControlsFollowTheViewsMovesAtOnce) {
    open("a\nb\nc\nd\n");
    bar->setReplaceShown(true);
    // No event is handled in between: the view's own notification moves the bar.
    file->goToLine(3, DocumentView::kCaretOnly);
    EXPECT_EQ(field("400").text(), "3");
    file->extendSelection(2, 1);
    file->extendSelection(3, DocumentView::kEndOfLine);
    EXPECT_FALSE(box("420").isHidden());
    EXPECT_EQ(box("420").checkState(), Qt::Checked);
    EXPECT_FALSE(button("416").isEnabled()) << "Replace takes a mark on one line";
    file->clearSelection();
    EXPECT_TRUE(box("420").isHidden());
    file->extendSelection(4, 1);
    file->extendSelection(4, 1);
    EXPECT_TRUE(button("416").isEnabled());
}

TEST_F(SearchBarTest, TheReplaceButtonsWaitWhileTheDocumentIsProcessed) {
    open("#if 1\nx\n#endif\n");
    bar->setReplaceShown(true);
    // Looks at the buttons in the time slices of the background run.
    struct WatchingUi : ScriptedUi {
        std::function<void()> slice;
        void yield() override {
            ScriptedUi::yield();
            slice();
        }
    } watching;
    int greyedSlices = 0;
    // The slice must be set before the run, since yield calls it without a check and an empty
    // std::function throws. It counts a slice only if both buttons are disabled.
    watching.slice = [&] { greyedSlices += !button("417").isEnabled() && !button("418").isEnabled(); };
    runner.background = true;
    ASSERT_TRUE(file->preprocess(nullptr));
    // Without at least one yield the comparison below would hold as 0 equals 0 and prove nothing.
    ASSERT_GT(watching.yields, 0);
    EXPECT_EQ(greyedSlices, watching.yields);
    EXPECT_TRUE(button("417").isEnabled());
    EXPECT_TRUE(button("418").isEnabled());
}

TEST_F(SearchBarTest, SelectionModeKeepsTheSearchInTheSelectedLines) {
    open("alpha\nbeta\nalpha one\nalpha two\nalpha\n");
    file->extendSelection(3, 1);
    file->extendSelection(4, DocumentView::kEndOfLine);
    bar->refreshStates();
    ASSERT_FALSE(box("420").isHidden());
    EXPECT_EQ(box("420").checkState(), Qt::Checked);
    file->goToLine(1, DocumentView::kCaretOnly);
    setSearch("alpha", true, false);
    button("403").click();
    EXPECT_EQ(mark(), (std::array<int, 3>{3, 1, 5}));
    // The mark is now the hit and no longer the two selected lines, yet the bar keeps these as its
    // range. The box shows this state as partially checked.
    EXPECT_EQ(box("420").checkState(), Qt::PartiallyChecked);
    button("403").click();
    EXPECT_EQ(mark(), (std::array<int, 3>{4, 1, 5}));
    button("403").click(); // wraps inside the selection
    EXPECT_EQ(mark(), (std::array<int, 3>{3, 1, 5}));
}

TEST_F(SearchBarTest, ACollapsedViewIsSearchedInItsVisibleLines) {
    open("#if 0\nalpha hidden\n#endif\nbeta alpha\n");
    ASSERT_TRUE(file->preprocess(nullptr));
    file->setShowComplete(false);
    setSearch("alpha", true, false);
    button("405").click();
    const auto found = mark();
    // Zero means that there is no mark, and it must not go on to realLineOf as a line number.
    ASSERT_NE(found[0], 0);
    EXPECT_EQ(file->document().sourceFile()->realLineOf(static_cast<std::uint32_t>(found[0])).number, 4);
    EXPECT_EQ(found[1], 6);
}

// The replacement contains the search text twice. If the run looked again inside what it had just
// inserted, it would find ab there and not come to an end; going on behind the insertion turns ab
// ab into abab abab.
TEST_F(SearchBarTest, ReplaceAllWithASelfContainingReplacementEndsBehindEachInsertion) {
    open("ab ab\nxab\nnone\n");
    bar->setReplaceShown(true);
    setSearch("ab", true, false);
    field("414").setText("abab");
    button("418").click();
    EXPECT_EQ(text(), "abab abab\nxabab\nnone\n");
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"Note: Replace session ended."}));
}

TEST_F(SearchBarTest, ReplaceAllPaintsTheViewAgainWhenItEnds) {
    open("a\na\na\n");
    // Paints still pending from opening the view are handled before the filter is installed, so
    // they are not counted.
    QApplication::processEvents();
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            // The filter only counts; returning false lets the event go on to the viewport.
            return false;
        }
    } count;
    pane().viewport()->installEventFilter(&count);
    bar->setReplaceShown(true);
    setSearch("a", true, false);
    field("414").setText("b");
    button("418").click();
    EXPECT_EQ(text(), "b\nb\nb\n");
    // Painting must be enabled again once the run is over, or the view would go on showing the old
    // text.
    EXPECT_TRUE(view().updatesEnabled());
    QApplication::processEvents();
    EXPECT_GT(count.paints, 0);
}

TEST_F(SearchBarTest, ReplaceAllWithAnEmptyMatchPatternStepsOverTheEmptyMatches) {
    open("abbc\nbb\nc\n");
    bar->setReplaceShown(true);
    setSearch("b*", true, true);
    field("414").setText("<&>");
    button("418").click();
    EXPECT_EQ(text(), "a<bb>c\n<bb>\nc\n");
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"Note: Replace session ended."}));
}

TEST_F(SearchBarTest, ASessionReplacesThenFindsAndReplacesTheRest) {
    open("x1 x2\nx3\n");
    file->goToLine(2, DocumentView::kCaretOnly);
    bar->setReplaceShown(true);
    setSearch("x", true, false);
    field("414").setText("y");
    button("417").click(); // starts the session at line 2
    EXPECT_EQ(mark(), (std::array<int, 3>{2, 1, 1}));
    EXPECT_EQ(button("417").text(), "Replace Then Find");
    button("417").click();
    EXPECT_EQ(mark(), (std::array<int, 3>{1, 1, 1}));
    // Replaces the match now marked as well as those behind it, so x1 and x2 both change and
    // nothing is left to find. That ends the session and gives the button its first text back.
    button("419").click();
    EXPECT_EQ(text(), "y1 y2\ny3\n");
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"Note: Replace session ended."}));
    EXPECT_EQ(button("417").text(), "Find");
}

TEST_F(SearchBarTest, UpAndDownBrowseTheSearchHistory) {
    open("one\n");
    // The repeated first is not stored twice but moves to the front, ahead of second.
    for (const char* text : {"first", "second", "first"}) {
        setSearch(text, true, false);
        button("403").click();
    }
    // None of the texts occurs in the document, so the messages of these searches are dropped
    // here.
    ui.takeBoxes();
    auto& edit = static_cast<HistoryEdit&>(field("402"));
    EXPECT_EQ(edit.history().entries(), (std::vector<std::string>{"first", "second"}));
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "first");
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "second");
    // There is no older entry than second, so the key only beeps and the browsing stays where it
    // is; Down then leads back to first.
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(ui.beeps, 1);
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), "first");
}

TEST_F(SearchBarTest, TheLineNumberBoxTakesHugeNumbersAsTheLastLine) {
    open("a\nb\nc\n");
    auto& lineBox = field("400");
    lineBox.setFocus();
    QTest::keyClicks(&lineBox, "70000");
    EXPECT_EQ(file->currentLine(), 3); // not 70000 mod 65536 = 4464: the last line
    QTest::keyClick(&lineBox, Qt::Key_Return);
    lineBox.setText("2");
    QTest::keyClick(&lineBox, Qt::Key_Return);
    QTest::keyClick(&lineBox, Qt::Key_Up);
    EXPECT_EQ(lineBox.text(), "2");
    QTest::keyClick(&lineBox, Qt::Key_Up);
    EXPECT_EQ(lineBox.text(), "170000");
    EXPECT_EQ(file->currentLine(), 3);
}

TEST_F(SearchBarTest, CodeOnlySkipsHiddenLinesAndHighlightedComments) {
    open("#if 0\nint key;\n#endif\n/* key */ int x; // key\nint key2;\n");
    ASSERT_TRUE(file->preprocess(nullptr));
    file->setHighlightComments(true);
    box("421").setChecked(true);
    // Checking the box is enough to store the setting in the profile.
    EXPECT_TRUE(profile().searchVisibleOnly());
    setSearch("key", true, false);
    button("405").click();
    EXPECT_EQ(mark(), (std::array<int, 3>{5, 5, 7}));
    file->setHighlightComments(false);
    button("405").click();
    EXPECT_EQ(mark(), (std::array<int, 3>{4, 4, 6})) << "comments count again without the highlight";
    box("421").setChecked(false);
    button("405").click();
    EXPECT_EQ(mark(), (std::array<int, 3>{2, 5, 7}));
    EXPECT_TRUE(ui.takeBoxes().empty());
}

} // namespace
} // namespace znl::testing
