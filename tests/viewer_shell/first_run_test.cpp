// What a user meets on a first run beyond the classic behaviour: the installed compiler, the pass
// run when a C file opens, is saved or edited, the status line, and the faults a new user found.
#include "document/compiler_cache.h"
#include "platform/core/private_profile.h"
#include "preprocess/source_file.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/viewer_shell/frame_fixture.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/search/search_bar.h"
#include "viewer/shell/commands.h"
#include "viewer/views/line_editor.h"
#include "viewer/views/view_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>

namespace znl {
namespace {

using namespace command;
using testing::FrameTest;
using testing::TempDir;

// Checks what a new or nearly new profile does by default, and what the user then sees in hidden
// lines, the status line, the title and the saved files. Tests of the defaults start on a profile
// without a version; the others write the version first, which makes the start a later run. open()
// writes a document, opens it and lets pending events run, since the preprocessing that follows an
// opening, a save or an edit is started from the event loop. The same goes for many commands, so
// settle() stands between an action and the check of its effect.
class FirstRunTest : public FrameTest {
protected:
    std::string stored(const char* section, const char* key) {
        return getPrivateProfileString(section, key, "<none>", profile().profileName().c_str());
    }
    // Needs an active window with a current file. The file changes with each open(), so call it
    // again instead of keeping the reference across one.
    WindowDocumentView& file() { return *frame->activeWindow()->currentFile(); }
    /// Opens `name` holding `text` as the user does, and lets the pass that follows run.
    WindowDocumentView& open(const char* name, const char* text) {
        EXPECT_TRUE(frame->openDocument(files.write(name, text), {}, true));
        // The pass starts after openDocument() has returned. Without this the hidden lines and
        // symbols would be read too early.
        settle();
        return file();
    }
    bool hidden(std::uint32_t line) { return file().document().isLineHidden(line); }
    // The qualification is needed: the using directive also brings in command::SearchBar, and the
    // bare name would be ambiguous.
    znl::SearchBar& searchBar() { return *frame->findChild<znl::SearchBar*>(QStringLiteral("searchbar")); }

    TempDir files;
};

TEST_F(FirstRunTest, ANewProfileTakesTheInstalledCompilerBothIncludeKindsAndStrikesOutHiddenLines) {
    startFrame();
    // Whether a compiler is installed depends on the machine, so the expected value is worked out
    // in the same way: "cc" if there is such a program, otherwise no key at all.
    EXPECT_EQ(stored("PROCESS", "InstalledCompiler"), programFile("cc") ? "cc" : "<none>");
    EXPECT_EQ(stored("PROCESS", "ProcessIncludedFiles"), "T");
    EXPECT_EQ(stored("PROCESS", "ProcessSystemIncludedFiles"), "T");
    EXPECT_EQ(stored("PRINT", "StrikeoutHiddenLines"), "T");
    EXPECT_TRUE(profile().preprocessOnOpen());
}

TEST_F(FirstRunTest, PrintingFromTheCommandLineFollowsTheNewProfile) {
    const std::string source = files.write("print.c", "#if 0\nnot seen\n#endif\nint seen;\n");
    const std::string pdf = files.file("print.pdf");
    // The program runs as a process of its own. It is pointed at the fixture's configuration
    // directory, so that the profile it creates is the one stored() reads, and it uses Qt's
    // offscreen platform to do without a display.
    const std::string command = "XDG_CONFIG_HOME='" + config.path() + "' QT_QPA_PLATFORM=offscreen '" ZANOLA_PROGRAM
                                "' --print-pdf '" + pdf + "' '" + source + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(stored("PRINT", "StrikeoutHiddenLines"), "T") << "a new profile strikes hidden lines out";
    // rfind() with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this prefix.
    EXPECT_EQ(TempDir::read(pdf).rfind("%PDF-", 0), 0u);
}

TEST_F(FirstRunTest, AStoredProfileKeepsWhatItSays) {
    // Not yet run by this version, but written by hand: its keys stay as they are.
    EXPECT_TRUE(profile().setInstalledCompiler(""));
    // These values differ from the defaults of a new profile, so a start that overwrote existing
    // keys would show.
    EXPECT_TRUE(profile().setProcessSystemIncludedFiles(false));
    EXPECT_TRUE(profile().setStrikeoutHiddenLines(false));
    startFrame();
    EXPECT_EQ(stored("PROCESS", "InstalledCompiler"), "");
    EXPECT_EQ(stored("PROCESS", "ProcessSystemIncludedFiles"), "F");
    EXPECT_EQ(stored("PRINT", "StrikeoutHiddenLines"), "F");
    EXPECT_EQ(stored("PROCESS", "ProcessIncludedFiles"), "T") << "a key it does not hold takes the new default";
}

TEST_F(FirstRunTest, ACFileIsPreprocessedWhenItOpensAndTheStatusLineSaysWhatWasFound) {
    EXPECT_TRUE(profile().writeVersion());
    EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
    startFrame();
    open("notes.txt", "#if 0\nnot code\n#endif\n");
    EXPECT_EQ(file().document().symbols(), nullptr) << "a text file is left alone";
    open("old.c", "#if defined(OLD_API)\nold();\n#endif\nint x;\n");
    ASSERT_NE(file().document().symbols(), nullptr) << "no dialog, no Ctrl+P";
    EXPECT_TRUE(hidden(2));
    EXPECT_FALSE(hidden(4));
    const std::string status = frame->statusText().toStdString();
    EXPECT_EQ(status.rfind("old.c: 3 of 4 lines excluded; taken as false: #if defined(OLD_API); ", 0), 0u) << status;

    // The frame is already running, so the option has to be read at each opening and not just at
    // the start.
    EXPECT_TRUE(profile().setPreprocessOnOpen(false));
    open("later.c", "#if 0\nx\n#endif\n");
    EXPECT_EQ(file().document().symbols(), nullptr) << "the option turns it off";
}

TEST_F(FirstRunTest, AnErrorTheCompilerRecoversFromLeadsTheStatusLineAndTheLinesKeepItsStates) {
    EXPECT_TRUE(profile().writeVersion());
    EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
    EXPECT_TRUE(profile().setInstalledCompiler("cc"));
    startFrame();
    open("twice.c", "#if 1\na();\n#else\nb();\n#else\nc();\n#endif\nint x;\n");
    ASSERT_NE(file().document().symbols(), nullptr);
    EXPECT_FALSE(hidden(2));
    EXPECT_TRUE(hidden(4));
    EXPECT_FALSE(hidden(8)) << "the rest of the file is answered";
    const std::string status = frame->statusText().toStdString();
    // gcc adds where the group began, as an error of its own.
    EXPECT_EQ(status.rfind("twice.c:5: error: #else after #else, and 1 more error; 6 of 8 lines excluded", 0), 0u)
        << status;
}

TEST_F(FirstRunTest, AnEditedLineOrASavedFileIsPreprocessedAgainSoTheGreyLinesFollow) {
    EXPECT_TRUE(profile().writeVersion());
    EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
    startFrame();
    open("flag.c", "#define ON 0\n#if ON\nint on;\n#endif\n");
    ASSERT_TRUE(hidden(3));
    ViewWindow& view = *frame->activeWindow()->viewWindow();
    LineEditor& editor = LineEditor::of(view);
    editor.openAt(1, 0);
    editor.setText("#define ON 1");
    // The text is set by code and not typed, so the editor is told by hand that it was changed.
    editor.setModified(true);
    // Escape closes the editor but keeps a changed text: the line goes into the document and a new
    // run follows.
    QTest::keyClick(&editor, Qt::Key_Escape);
    settle();
    ASSERT_NE(file().document().symbols(), nullptr) << "the edit's run";
    EXPECT_FALSE(hidden(3)) << "the grey line follows the edit";

    file().replaceLine(1, "#define ON 0");
    ASSERT_FALSE(hidden(3)) << "the change alone runs nothing";
    frame->runCommand(Save);
    settle();
    ASSERT_NE(file().document().symbols(), nullptr) << "saving ran the pass";
    EXPECT_TRUE(hidden(3));
}

TEST_F(FirstRunTest, TheToolBarsTabSizeIsTheShownFilesAndHidingTheSearchBarLeavesReplaceMode) {
    EXPECT_TRUE(profile().writeVersion());
    startFrame();
    open("tabs.txt", "\tx\n");
    ASSERT_EQ(file().tabSize(), profile().tabSize());
    const int before = file().tabSize();
    auto* spinner = frame->findChild<QScrollBar*>(QStringLiteral("202"));
    ASSERT_NE(spinner, nullptr);
    // The upper arrow of a scroll bar lowers its value, so the step down stands for a larger tab
    // size.
    spinner->triggerAction(QAbstractSlider::SliderSingleStepSub); // up: one more
    settle();
    EXPECT_EQ(file().tabSize(), before + 1) << "the shown file takes it";
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("201"))->text(), QString::number(before + 1));

    frame->runCommand(Replace);
    ASSERT_TRUE(searchBar().replaceShown());
    // The command toggles the bar: this call hides it and the next one shows it. Replace mode has
    // to end on the way, or the bar would come back with its replace fields.
    frame->runCommand(command::SearchBar);
    EXPECT_FALSE(searchBar().isVisible());
    frame->runCommand(command::SearchBar);
    EXPECT_FALSE(searchBar().replaceShown()) << "shown again for searching";
}

TEST_F(FirstRunTest, ReopenAnsweredNoTakesTheStarAway) {
    EXPECT_TRUE(profile().writeVersion());
    startFrame();
    open("r.txt", "one\ntwo\n");
    file().deleteLine(1);
    settle();
    ASSERT_EQ(frame->activeWindow()->windowTitle().back(), '*');
    ui.answerNo(); // "Save it as some other file?"
    frame->runCommand(Reopen);
    settle();
    EXPECT_NE(frame->activeWindow()->windowTitle().back(), '*') << qPrintable(frame->activeWindow()->windowTitle());
    EXPECT_STREQ(file().document().file()->lineText(1), "one");
}

TEST_F(FirstRunTest, ASearchThatFindsNothingSaysSoOnTheStatusLineAndTheBoxIsAnOption) {
    EXPECT_TRUE(profile().writeVersion());
    startFrame();
    open("s.txt", "alpha\nbeta\n");
    searchBar().searchFor("gamma");
    settle();
    // The text after << is evaluated only when the check fails, that is when there is a box, so
    // front() is never called on an empty list.
    EXPECT_TRUE(ui.boxes.empty()) << ui.shownTexts().front();
    EXPECT_EQ(frame->statusText(), "Not found: gamma");

    // The option is changed while the frame runs and applies to the next search. The box list was
    // empty until now, so it must hold exactly this one.
    EXPECT_TRUE(profile().setNotFoundBox(true));
    searchBar().searchFor("delta");
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{"Note: NOT FOUND!"}));
}

TEST_F(FirstRunTest, WhatOneTypedIntoReplaceWithStaysAfterFind) {
    EXPECT_TRUE(profile().writeVersion());
    startFrame();
    open("w.txt", "old one\nold two\n");
    frame->runCommand(Replace);
    auto& pattern = *searchBar().findChild<QLineEdit*>(QStringLiteral("414"));
    auto& with = *searchBar().findChild<QLineEdit*>(QStringLiteral("415"));
    auto& search = *searchBar().findChild<QLineEdit*>(QStringLiteral("402"));
    search.setText("old");
    QTest::keyClicks(&pattern, "older");
    QTest::keyClick(&searchBar(), Qt::Key_Tab); // nothing: the fields are typed into below
    // The search moves to the first "old" and fills the empty replacement field from the pattern.
    QTest::mouseClick(searchBar().findChild<QPushButton*>(QStringLiteral("417")), Qt::LeftButton); // Find
    EXPECT_EQ(with.text(), "older") << "the pattern's replacement, as long as nothing was typed there";
    with.clear();
    QTest::keyClicks(&with, "new");
    QTest::mouseClick(searchBar().findChild<QPushButton*>(QStringLiteral("417")), Qt::LeftButton); // Replace Then Find
    EXPECT_EQ(with.text(), "new") << "the user's text is kept";
    EXPECT_STREQ(file().document().file()->lineText(1), "new one");
    // The key is added to "older", giving "older!". A changed pattern overrides what was typed
    // into the replacement field.
    QTest::keyClicks(&pattern, "!");
    QTest::mouseClick(searchBar().findChild<QPushButton*>(QStringLiteral("405")), Qt::LeftButton); // From Top
    EXPECT_EQ(with.text(), "older!") << "a changed pattern fills the field again";
}

/// Records the texts a label was painted with.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel& label) : label_(label) { label.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // Texts are recorded when the label is painted and not when they are set. A foreground run
        // does not return to the event loop, so a text could be set and never be seen.
        if (event->type() == QEvent::Paint)
            texts.push_back(label_.text().toStdString());
        // The event is passed on, so the label still paints itself.
        return false;
    }
    std::vector<std::string> texts;

private:
    QLabel& label_;
};

TEST_F(FirstRunTest, ARunBroughtToTheForegroundKeepsShowingItsProgress) {
    EXPECT_TRUE(profile().writeVersion());
    // Opening must not start a pass here, because the test starts the run itself once the recorder
    // and the yield hook are in place.
    EXPECT_TRUE(profile().setPreprocessOnOpen(false));
    // The run has to begin in the background, as only then does it yield and give the hook its
    // chance.
    EXPECT_TRUE(profile().setProcessBackgroundInitially(true));
    startFrame();
    std::string text;
    // The file is long enough for the run to report its progress several times.
    for (int i = 0; i < 20000; ++i)
        text += "int value_" + std::to_string(i) + ";\n";
    open("long.c", text.c_str());
    auto* status = frame->findChild<QLabel*>(QStringLiteral("Zanola::StatusLine"));
    ASSERT_NE(status, nullptr);
    PaintedTexts painted(*status);
    bool brought = false;
    ui.onYield = [&] {
        // Sends the command at the first yield only, even if the hook is called again.
        if (!brought) {
            brought = true;
            frame->runCommand(BringProcessToForeground); // from here on the run gives no time slice
        }
    };
    ASSERT_TRUE(file().preprocess(nullptr));
    // The hook refers to a local variable, so it is taken out as soon as the run is over.
    ui.onYield = nullptr;
    ASSERT_TRUE(brought);
    std::size_t progress = 0;
    for (const std::string& shown : painted.texts)
        progress += shown.find("lines read") != std::string::npos;
    // A lower bound, since the exact number of paints depends on how the run is paced.
    EXPECT_GE(progress, 5u) << "the status line was painted as the foreground run went on";
    EXPECT_EQ(frame->statusText().toStdString().rfind("long.c: 0 of 20,000 lines excluded", 0), 0u)
        << frame->statusText().toStdString();
}

TEST_F(FirstRunTest, CloseAllWindowsAsksEveryWindowAndClosesThoseThatAgree) {
    EXPECT_TRUE(profile().writeVersion());
    startFrame();
    open("kept.txt", "keep me\nplease\n");
    file().deleteLine(2);
    // Kept as a pointer because NewWindow makes another window active.
    DocumentWindow* modified = frame->activeWindow();
    frame->runCommand(NewWindow);
    settle();
    open("plain.txt", "plain\n");
    ASSERT_EQ(frame->documentWindows().size(), 2u);
    // One answer is enough, as only kept.txt was changed. The window that refuses comes first, so
    // a loop that stopped at a refusal would leave plain.txt open.
    ui.answerCancel(); // "The file (...) is modified. Save it now?"
    frame->runCommand(CloseAllWindows);
    settle();
    EXPECT_EQ(frame->documentWindows(), (std::vector<DocumentWindow*>{modified}))
        << "the window that refused stays, the one after it was asked and closed";
    EXPECT_EQ(modified->fileCount(), 1);
}

TEST_F(FirstRunTest, EscapeOnTheUntouchedLineThatEnterOrAddLineMadeTakesItAwayAgain) {
    EXPECT_TRUE(profile().writeVersion());
    startFrame();
    struct Case {
        const char* name;
        const char* keys; ///< typed in the editor after the command, then Escape
        int command;
        const char* lf; ///< the saved file from "abc\nxyz\n"
    };
    // A new line left empty disappears on Escape, so the file is as before. With "w" typed it
    // stays, and Return after the "a" of "abc" leaves "a" and "bc", since the new line holds text
    // that was there already.
    const Case cases[] = {
        {"Enter at the end", "End Return", EditLine, "abc\nxyz\n"},
        {"Enter, then a word", "End Return w", EditLine, "abc\nw\nxyz\n"},
        {"Enter inside", "Right Return", EditLine, "a\nbc\nxyz\n"},
        {"Add Line", "", AddLine, "abc\nxyz\n"},
        {"Insert Line", "", InsertLine, "abc\nxyz\n"},
    };
    int opened = 0;
    for (const Case& c : cases)
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (crlf ? " (CRLF)" : ""));
            // Five cases with two line endings make ten files, e1.txt to e10.txt, so no round
            // meets a file that is already open.
            const std::string name = "e" + std::to_string(++opened) + ".txt";
            open(name.c_str(), crlf ? "abc\r\nxyz\r\n" : "abc\nxyz\n");
            frame->runCommand(c.command);
            settle();
            for (const QString& key : QString::fromLatin1(c.keys).split(' ', Qt::SkipEmptyParts)) {
                // Looked up again for each key, because Return may move the editing and the focus
                // with it.
                QWidget* at = QApplication::focusWidget();
                ASSERT_NE(at, nullptr);
                QTest::keySequence(at, QKeySequence(key));
                settle();
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settle();
            frame->runCommand(Save);
            settle();
            // The table has plain line feeds. For CRLF a "\r" is inserted before each: in "abc\n"
            // the feed at 3 moves to 4, so the search goes on at 3 + 2 = 5 and does not find the
            // same one again.
            std::string expected = c.lf;
            if (crlf)
                for (std::size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2))
                    expected.insert(at, "\r");
            EXPECT_EQ(TempDir::read(files.file(name)), expected);
        }
}

} // namespace
} // namespace znl
