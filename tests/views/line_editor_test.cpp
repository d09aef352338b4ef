// The in-place line editor on a file shown in two windows: splitting and joining at every kind of
// position, moving, writing back, following the scroll, and the texts the document refuses.
#include "tests/views/view_window_fixture.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"
#include "viewer/views/line_editor.h"

#include <QTest>

namespace znl {
namespace {

using testing::TestDocumentWindow;
using testing::ViewWindowTest;

// Types into the in-place editor with real key and focus events and compares the document's lines
// with what was typed. A test shows a text, opens the editor with edit() and changes it; the typed
// text stays in the editor until a key, a loss of focus, closing the window or
// LineEditor::commitAll() writes it to the document. edit() and press() end with settle(), so that
// events they queued are handled before the checks. Boxes and beeps from refusals are read from
// `ui`.
class LineEditorTest : public ViewWindowTest {
protected:
    /// Shows `text` here and, through a second view of the same document, in a second window.
    WindowDocumentView* showTwice(const char* text) {
        file = show(text);
        other.resize(400, 300);
        // The second window gets another view of the same document, not a second load of the file,
        // so what is written back in one window has to appear in the other.
        EXPECT_TRUE(other.files->add(WindowDocumentView::copyOf(*file)));
        other.show();
        // Showing the second window can make it the active one. The editor gets focus and keys in
        // an active window, so the first is activated again and waited for.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return file;
    }
    LineEditor& editor() { return LineEditor::of(view()); }
    /// Opens the editor on `line` at `caret` and lets it take the focus.
    LineEditor& edit(int line, int caret) {
        editor().openAt(line, caret);
        settle();
        return editor();
    }
    void press(Qt::Key key) {
        QTest::keyClick(&editor(), key);
        settle();
    }
    static void settle() {
        // Handling one event can post another, for instance a change of focus, so a single pass
        // might leave work behind.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    std::vector<std::string> lines() {
        std::vector<std::string> all;
        TEXT_FILE* text = file->document().file();
        for (std::uint32_t line = 1; line <= text->lineCount(); ++line)
            all.emplace_back(text->lineText(line));
        return all;
    }

    TestDocumentWindow other;
    WindowDocumentView* file = nullptr;
};

TEST_F(LineEditorTest, OpensOverItsRowInTheTextFontWithTheLineAndTheCaret) {
    showTwice("first\nab\tcd\nlast\n");
    // Lines count from 1 and carets from 0, so caret 3 in "ab\tcd" lies just behind the tab, which
    // counts as one character.
    LineEditor& line = edit(2, 3);
    EXPECT_EQ(line.objectName(), "1234");
    EXPECT_EQ(line.parentWidget(), pane().viewport());
    EXPECT_TRUE(line.isVisible());
    EXPECT_TRUE(line.hasFocus());
    EXPECT_EQ(line.text(), "ab\tcd");
    EXPECT_EQ(line.cursorPosition(), 3);
    EXPECT_EQ(file->currentLine(), 2);
    EXPECT_EQ(line.geometry().top(), (2 - view().firstVisibleLine()) * view().lineHeightPixels() - 3);
    EXPECT_EQ(line.height(), view().lineHeightPixels() + 6);
    EXPECT_GE(line.width(), pane().viewport()->width());
    EXPECT_EQ(line.geometry().left(), 0);
}

// Each row: the text of the file, the line and caret, the key, the lines after it and where the
// editor opens again.
TEST_F(LineEditorTest, EnterSplitsAndBackspaceAndDeleteJoinAtEachKindOfPosition) {
    const struct {
        const char* name;
        int line, caret;
        Qt::Key key;
        std::vector<std::string> after;
        int openLine, openCaret;
    } cases[] = {
        {"enter at the start", 1, 0, Qt::Key_Return, {"", "abcdef", "xyz", "a\tb"}, 2, 0},
        {"enter in the middle", 1, 2, Qt::Key_Return, {"ab", "cdef", "xyz", "a\tb"}, 2, 0},
        {"enter at the end", 1, 6, Qt::Key_Return, {"abcdef", "", "xyz", "a\tb"}, 2, 0},
        {"enter after a tab", 3, 2, Qt::Key_Enter, {"abcdef", "xyz", "a\t", "b"}, 4, 0},
        {"backspace at the start", 2, 0, Qt::Key_Backspace, {"abcdefxyz", "a\tb"}, 1, 6},
        {"backspace before a tab line", 3, 0, Qt::Key_Backspace, {"abcdef", "xyza\tb"}, 2, 3},
        {"delete at the end", 1, 6, Qt::Key_Delete, {"abcdefxyz", "a\tb"}, 1, 6},
        {"backspace at the start of line 1", 1, 0, Qt::Key_Backspace, {"abcdef", "xyz", "a\tb"}, 1, 0},
        {"delete at the end of the last line", 3, 3, Qt::Key_Delete, {"abcdef", "xyz", "a\tb"}, 3, 3},
        {"backspace inside a line", 1, 3, Qt::Key_Backspace, {"abdef", "xyz", "a\tb"}, 1, 2},
    };
    showTwice("abcdef\nxyz\na\tb\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the edits of the row before, so that each row starts from the same three lines.
        ASSERT_TRUE(file->reload());
        edit(c.line, c.caret);
        press(c.key);
        EXPECT_TRUE(editor().isOpen());
        EXPECT_EQ(editor().editedLine(), c.openLine);
        EXPECT_EQ(editor().cursorPosition(), c.openCaret);
        // Has to come before lines(): Backspace inside a line changes the editor's text alone, and
        // the document gets "abdef" only with this call.
        ASSERT_TRUE(LineEditor::commitAll());
        EXPECT_EQ(lines(), c.after);
        EXPECT_EQ(other.view->lineCount(), static_cast<int>(c.after.size())) << "the other window follows";
    }
}

TEST_F(LineEditorTest, LeavingWritesTheTypedTextBackEscapeAndFocusAlike) {
    showTwice("one\ntwo\nthree\n");
    edit(2, 0);
    QTest::keyClicks(&editor(), "X");
    press(Qt::Key_Escape);
    EXPECT_FALSE(editor().isOpen());
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(pane().hasFocus()) << "the focus goes back to the text";
    EXPECT_EQ(lines()[1], "Xtwo");

    edit(3, 5);
    QTest::keyClicks(&editor(), "!");
    other.activateWindow(); // switching to the other window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    settle();
    EXPECT_FALSE(editor().isOpen());
    EXPECT_EQ(lines()[2], "three!");

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit(1, 1);
    QTest::keyClicks(&editor(), "n");
    press(Qt::Key_Down);
    EXPECT_EQ(lines()[0], "onne") << "moving writes back";
    EXPECT_EQ(editor().editedLine(), 2);
    EXPECT_EQ(editor().cursorPosition(), 2) << "the caret keeps its index";
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(ui.beeps, 1) << "no line above the first";
    edit(3, 0);
    press(Qt::Key_Down);
    EXPECT_EQ(ui.beeps, 2) << "none below the last";
}

TEST_F(LineEditorTest, TheEditorMovesWithTheScrolledText) {
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "line " + std::to_string(i) + " " + std::string(100, 'x') + "\n";
    show(text.c_str());
    edit(50, 0);
    const int height = view().lineHeightPixels(), width = view().charWidthPixels();
    const int first = view().firstVisibleLine();
    EXPECT_EQ(editor().y(), (50 - first) * height - 3);
    view().scrollBy(0, 3);
    EXPECT_EQ(editor().y(), (50 - first - 3) * height - 3);
    view().scrollBy(4, 0);
    // Columns count from 1. After scrolling by 4 the first visible column is 5, so column 1 lies 1
    // - 5 = -4 character widths from the left edge.
    EXPECT_EQ(editor().x(), width * (1 - 5));
    EXPECT_TRUE(editor().isOpen());
}

TEST_F(LineEditorTest, ALineLongerThanAnyOldLimitIsStoredWhole) {
    showTwice("abc\ndef\n");
    for (const int length : {65280, 200000}) {
        ASSERT_TRUE(file->reload());
        edit(1, 0);
        editor().setText(QString(length, u'y'));
        // QLineEdit::setText() clears the modified flag. It is set by hand so that the text counts
        // as an edit to be written back.
        editor().setModified(true);
        EXPECT_TRUE(LineEditor::commitAll()) << length;
        EXPECT_TRUE(ui.shownTexts().empty()) << length;
        EXPECT_EQ(lines()[0], std::string(static_cast<std::size_t>(length), 'y'));
        EXPECT_EQ(lines()[1], "def");
    }
}

TEST_F(LineEditorTest, ATextTheFileCannotTakeKeepsTheEditorOpenWithItAndSaysWhy) {
    showTwice("abc\ndef\n");
    const struct {
        QString text;
        std::string message;
    } cases[] = {
        {QStringLiteral("a\u03A9b"), "ERROR: The line holds a character that the file cannot store: \u03A9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(file->reload());
        edit(1, 0);
        editor().setText(c.text);
        editor().setModified(true);
        // Escape closes the editor after writing back; when the document refuses the text, the
        // editor has to stay open, as it holds the sole copy of what was typed.
        press(Qt::Key_Escape);
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{c.message});
        ui.takeBoxes();
        EXPECT_TRUE(editor().isOpen());
        EXPECT_EQ(editor().text(), c.text) << "nothing typed is lost";
        // Each failed attempt tells its reason again, so the boxes are taken after this one as
        // well.
        EXPECT_FALSE(LineEditor::commitAll()) << "a command waits for the line";
        ui.takeBoxes();
        EXPECT_EQ(lines()[0], "abc");
        // With everything selected, the typed word replaces the refused text instead of being
        // added to it.
        editor().selectAll();
        QTest::keyClicks(&editor(), "fits");
        EXPECT_TRUE(LineEditor::commitAll());
        EXPECT_EQ(lines()[0], "fits");
    }
}

TEST_F(LineEditorTest, ClosingTheWindowWritesTheLineBackOrWaitsForIt) {
    showTwice("abc\n");
    edit(1, 3);
    editor().setText(QStringLiteral("a\u03A9b"));
    editor().setModified(true);
    // close() returns false when the window turns the close event down, here because its open line
    // could not be written back.
    EXPECT_FALSE(window.close()) << "a line the file refuses keeps its window";
    ui.takeBoxes();
    EXPECT_TRUE(window.isVisible());
    editor().setText(QStringLiteral("abcd"));
    editor().setModified(true);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(lines(), std::vector<std::string>{"abcd"});
}

TEST_F(LineEditorTest, WhileARunWorksTheLineWaitsForItsEnd) {
    showTwice("int a;\nint b;\n");
    edit(2, 0);
    QTest::keyClicks(&editor(), "X");
    int refusals = 0;
    // Called while the run works, possibly many times: the first call presses Enter and checks the
    // refusal, later ones just count. The counter is checked after the run, because without a call
    // none of the checks in here would have run.
    ui.slice = [&] {
        if (refusals++ == 0) {
            press(Qt::Key_Return);
            EXPECT_EQ(ui.shownTexts(),
                      std::vector<std::string>{
                          "ERROR: The file is being preprocessed: the line can be changed when the run has ended."});
            ui.takeBoxes();
            EXPECT_TRUE(editor().isOpen());
        }
    };
    runner.background = true;
    ASSERT_TRUE(file->preprocess(nullptr));
    // The lambda refers to a local variable of this test, so it is removed as soon as the run is
    // over.
    ui.slice = nullptr;
    EXPECT_GT(refusals, 0);
    // The refused Enter neither split the line nor lost the typed X: the text waits in the editor,
    // and the document takes it with the commitAll() after the run.
    EXPECT_EQ(editor().text(), "Xint b;");
    EXPECT_EQ(lines(), (std::vector<std::string>{"int a;", "int b;"}));
    EXPECT_TRUE(LineEditor::commitAll());
    EXPECT_EQ(lines(), (std::vector<std::string>{"int a;", "Xint b;"}));
}

// 65535 is the largest number that 16 bits hold. One more line makes 65536, which would wrap to 0
// in a 16-bit count or line number.
TEST_F(LineEditorTest, EnterInAFileOfSixteenBitsOfLinesAddsOneMore) {
    std::string text;
    for (int i = 0; i < 65535; ++i)
        text += "x\n";
    file = show(text.c_str());
    ASSERT_EQ(view().lineCount(), 65535);
    edit(1, 0);
    QTest::keyClicks(&editor(), "ab");
    // Typing "ab" before "x" gives "abx"; with the caret at 1, Enter splits it into "a" and "bx".
    editor().setCursorPosition(1);
    press(Qt::Key_Return);
    EXPECT_TRUE(ui.shownTexts().empty());
    EXPECT_EQ(file->document().file()->lineText(1), std::string("a"));
    EXPECT_EQ(file->document().file()->lineText(2), std::string("bx"));
    EXPECT_EQ(view().lineCount(), 65536);
    EXPECT_EQ(file->document().file()->lineText(65536), std::string("x"));
}

TEST_F(LineEditorTest, TheEditingCommandsOpenTheEditorOnTheLineTheyMean) {
    showTwice("one\ntwo\n");
    CommandRegistry registry;
    installLineEditorCommands(registry);
    const CommandContext context{.file = file, .view = window.view};
    file->goToLine(2, DocumentView::kCaretOnly);
    registry.find(command::EditLine)->run(context);
    settle();
    EXPECT_EQ(editor().editedLine(), 2);
    EXPECT_EQ(editor().text(), "two");

    ASSERT_TRUE(LineEditor::commitAll());
    registry.find(command::InsertLine)->run(context);
    settle();
    EXPECT_EQ(lines(), (std::vector<std::string>{"one", "", "two"}));
    EXPECT_EQ(editor().editedLine(), 2);

    ASSERT_TRUE(LineEditor::commitAll());
    file->goToLine(3, DocumentView::kCaretOnly);
    registry.find(command::AddLine)->run(context);
    settle();
    EXPECT_EQ(lines(), (std::vector<std::string>{"one", "", "two", ""}));
    EXPECT_EQ(editor().editedLine(), 4);
    EXPECT_TRUE(editor().hasFocus());
}

} // namespace
} // namespace znl
