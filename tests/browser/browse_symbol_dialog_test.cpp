// The Browse Symbol dialog over a preprocessed file with an include: the list, each record's
// details, lookups at a line, and Go To Definition and Undefinition through the document window.
#include "tests/browser/browser_fixture.h"
#include "tests/support/gui/dialog_controls.h"
#include "tests/support/gui/modal_driver.h"
#include "viewer/browser/browse_symbol_dialog.h"
#include "viewer/shell/commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <set>

namespace znl {
namespace {

using testing::BrowserTest;
using testing::click;
using testing::itemsOf;
using testing::control;

// Drives the Browse Symbol dialog through child widgets looked up by their number names and checks
// what its labels, lists and buttons show. The fixture opens and preprocesses the main file as it
// is constructed, so a symbol table exists before a test asks for one. Tests of the display build
// the dialog directly on that table and select, type or click in it. Tests of a jump run the
// frame's command instead, with a queued step acting inside the modal dialog, and then read the
// current file and line from the frame.
std::string textOf(QWidget& dialog, const char* number) { return control<QLabel>(dialog, number).text().toStdString(); }

class BrowseSymbolDialogTest : public BrowserTest {
protected:
    const SYMBOL_TABLE& table() { return *file.document().symbols(); }
    // With a name the dialog opens as a lookup at `line`, its list holding the record found;
    // without one the list starts with the whole table, unless the profile turns that off.
    std::unique_ptr<BrowseSymbolDialog> dialog(std::uint32_t line, std::optional<std::string> name = std::nullopt) {
        auto browser = std::make_unique<BrowseSymbolDialog>(frame.get(), table(), RealLine{line}, name);
        browser->show();
        return browser;
    }
    /// Selects the `k`-th list item named `name`.
    static void select(QWidget& dialog, const std::string& name, int k) {
        auto& list = control<QListWidget>(dialog, "500");
        // `k` is counted down at rows whose text matches, because the comparison comes first. With
        // k = 1 the first TWICE lowers it to 0 and is passed over, and the second TWICE is
        // selected.
        for (int row = 0; row < list.count(); ++row)
            if (list.item(row)->text().toStdString() == name && k-- == 0) {
                list.setCurrentRow(row);
                return;
            }
        // This failure does not end the test, so the previous selection stays and the checks that
        // follow may fail too.
        ADD_FAILURE() << "no item " << name;
    }

    // Initialised after the BrowserTest constructor, which has by then started the frame and
    // written both source files that openMain needs.
    WindowDocumentView& file = openMain();
};

TEST_F(BrowseSymbolDialogTest, FillListShowsEveryRecordByNameInOrder) {
    const auto browser = dialog(7);
    auto& list = control<QListWidget>(*browser, "500");
    const std::vector<std::string> items = itemsOf(list);
    EXPECT_EQ(items.size(), table().count()) << "every record, the predefined ones and the include too";
    // The order is that of std::string, by character code, so '#' puts the include before the
    // names that start with a capital letter.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
    // The include is listed as the #include it records, not by its reserved name.
    const std::string include = "#include \"" + header + "\" (line 2)";
    // The reserved marker name is among the names looked for but not among those expected below,
    // so an include listed under it would make the comparison fail.
    const std::set<std::string> ours{"FROM_HEADER", "FUNC", "SHARED", "SUM", "TWICE", include, kIncludeMarkerName};
    std::vector<std::string> mine;
    std::copy_if(items.begin(), items.end(), std::back_inserter(mine), [&](const std::string& s) { return ours.count(s); });
    EXPECT_EQ(mine, (std::vector<std::string>{include, "FROM_HEADER", "FUNC", "SHARED", "SUM", "TWICE", "TWICE"}));
    // With the whole table listed there is nothing left to find or fill, so both buttons are off,
    // while the line edit still holds the line the dialog was opened for.
    EXPECT_FALSE(control<QPushButton>(*browser, "513").isEnabled());
    EXPECT_FALSE(control<QPushButton>(*browser, "514").isEnabled());
    EXPECT_FALSE(control<QCheckBox>(*browser, "509").isChecked());
    EXPECT_EQ(control<QLineEdit>(*browser, "510").text(), "7");
}

TEST_F(BrowseSymbolDialogTest, TheListKeepsItsRoomWhenARecordShowsItsDetails) {
    // A header deep in a tree, as the system's are, and a macro body as long as theirs.
    const std::string deep = files.write("usr/include/x86_64-linux-gnu/bits/types/struct_FILE_and_more.h", "#define DEEP 1\n");
    // Builds "(part0 + (part1 + ... 0)))": 200 opened parentheses, a 0 and 200 closing ones, 2291
    // characters in all, so the body label gets far more text than fits on a line.
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += "(part" + std::to_string(i) + " + ";
    body += "0" + std::string(200, ')');
    ASSERT_TRUE(frame->openDocument(
        files.write("long.c", "#include \"" + deep + "\"\n#define LONG_ONE " + body + "\nint x;\n"), {}, true));
    WindowDocumentView& longFile = *frame->activeWindow()->currentFile();
    ASSERT_TRUE(longFile.preprocess(nullptr));
    BrowseSymbolDialog browser(frame.get(), *longFile.document().symbols(), RealLine{3}, std::nullopt);
    browser.show();
    auto& list = control<QListWidget>(browser, "500");
    QApplication::processEvents();
    // The three records strain different parts of the dialog: a long body, a long path in the
    // record's own text, and a long path in the include chain.
    for (const std::string& name : {std::string("LONG_ONE"), "#include \"" + deep + "\" (line 1)", std::string("DEEP")}) {
        SCOPED_TRACE(name);
        select(browser, name, 0);
        // A changed label text reaches the layout through posted events, so the height read
        // without this step could still be the one from before the selection.
        QApplication::processEvents();
        EXPECT_GE(list.height(), 12 * list.fontMetrics().lineSpacing()) << "a dozen rows, not a handful";
    }
}

TEST_F(BrowseSymbolDialogTest, TheDetailsOfEachRecord) {
    struct Case {
        std::string name;
        int k;
        bool hex;
        std::string display, value, body;
        std::vector<std::string> chain;
        bool definition, undefinition;
    };
    const std::string m = main, h = header;
    const Case cases[] = {
        {"TWICE", 0, false, "[5]  TWICE", "7", "7", {"<5> " + m}, true, false},
        {"TWICE", 1, false, "[1-4]  TWICE", "255", "255", {"<1> " + m}, true, true},
        {"TWICE", 1, true, "[1-4]  TWICE", "0xff", "255", {"<1> " + m}, true, true},
        {"FROM_HEADER", 0, false, "[2]  FROM_HEADER", "3", "(1 + 2)", {"<3> " + h, "<2> " + m}, true, false},
        {"FUNC", 0, false, "[6]  FUNC (a, b)", "", "a", {"<6> " + m}, true, false},
        {"SUM", 0, false, "[3]  SUM", "", "(TWICE + 1)", {"<3> " + m}, true, false},
        {"#include \"" + h + "\" (line 2)", 0, false, "[2]  #include \"" + h + "\"", "2", h, {"<2> " + m}, true, false},
    };
    const auto browser = dialog(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " #" + std::to_string(c.k) + (c.hex ? " hex" : ""));
        // The number base is set before the selection. Between the second and third case the
        // selected row stays the same, so no selection change is signalled and the radio button
        // itself has to bring the value from 255 to 0xff.
        click(*browser, c.hex ? "505" : "506");
        select(*browser, c.name, c.k);
        EXPECT_EQ(textOf(*browser, "503"), c.display);
        EXPECT_EQ(textOf(*browser, "501"), c.value);
        EXPECT_EQ(textOf(*browser, "504"), c.body);
        EXPECT_EQ(itemsOf(control<QListWidget>(*browser, "508")), c.chain);
        EXPECT_EQ(control<QPushButton>(*browser, "511").isEnabled(), c.definition);
        EXPECT_EQ(control<QPushButton>(*browser, "512").isEnabled(), c.undefinition);
    }
}

TEST_F(BrowseSymbolDialogTest, AtLineShowsTheRecordInForceAndEvaluatesItsBodyThere) {
    const auto browser = dialog(3, std::string("SUM"));
    EXPECT_TRUE(control<QCheckBox>(*browser, "509").isChecked());
    EXPECT_EQ(itemsOf(control<QListWidget>(*browser, "500")), (std::vector<std::string>{"SUM"})) << "found, not filled";
    EXPECT_EQ(textOf(*browser, "501"), "256") << "TWICE is 255 at line 3";
    auto& line = control<QLineEdit>(*browser, "510");
    // Selecting the old text makes the typed digit replace the 3 instead of being added to it.
    line.selectAll();
    QTest::keyClicks(&line, "7");
    EXPECT_EQ(textOf(*browser, "501"), "8") << "TWICE is 7 at line 7";
    click(*browser, "509");
    EXPECT_EQ(textOf(*browser, "501"), "") << "an expression has no value without a line";

    // From the #undef on until the second #define no TWICE is in force; before line 1 none either.
    auto& name = control<QLineEdit>(*browser, "502");
    name.clear();
    QTest::keyClicks(&name, "TWICE");
    // Adds the TWICE records to the list while no line is set; the next click turns the line
    // lookup back on for the cases below.
    click(*browser, "513");
    click(*browser, "509");
    for (const auto& [typed, shown] : std::vector<std::pair<const char*, std::string>>{
             {"3", "[1-4]  TWICE"}, {"4", ""}, {"5", "[5]  TWICE"}, {"0", ""}, {"x", ""}, {"99999", "[5]  TWICE"}}) {
        line.selectAll();
        QTest::keyClicks(&line, typed);
        EXPECT_EQ(textOf(*browser, "503"), shown) << "at line " << typed;
    }
}

TEST_F(BrowseSymbolDialogTest, FindAddsEveryRecordOfTheMatchingNames) {
    // Set before the dialog is built, so that its list starts empty and what the find button adds
    // can be counted.
    EXPECT_TRUE(profile().setAutoFillBrowseListBox(false));
    const auto browser = dialog(7);
    auto& list = control<QListWidget>(*browser, "500");
    EXPECT_EQ(list.count(), 0);
    auto& name = control<QLineEdit>(*browser, "502");
    // Two letters are enough: the search matches the start of a name and brings in both records of
    // TWICE.
    QTest::keyClicks(&name, "TW");
    EXPECT_TRUE(control<QPushButton>(*browser, "513").isEnabled());
    click(*browser, "513");
    EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"TWICE", "TWICE"}));
    select(*browser, "TWICE", 1);
    EXPECT_EQ(textOf(*browser, "503"), "[1-4]  TWICE") << "the second item is the earlier record";
    click(*browser, "513");
    EXPECT_EQ(list.count(), 2) << "a name found again is not added twice";
    // A name without a match leaves the list as it was, neither emptied nor extended.
    name.setText("NOTHING");
    click(*browser, "513");
    EXPECT_EQ(list.count(), 2);

    // Selects the earlier of the two records so that the checks after the fill can tell it from
    // the other by its range; the name alone would be the same for both.
    select(*browser, "TWICE", 1);
    click(*browser, "509");
    click(*browser, "514");
    EXPECT_EQ(static_cast<std::uint32_t>(list.count()), table().count());
    EXPECT_EQ(name.text(), "TWICE") << "the selected name stays selected and fills the edit";
    EXPECT_EQ(textOf(*browser, "503"), "[1-4]  TWICE");
    EXPECT_FALSE(control<QCheckBox>(*browser, "509").isChecked());
    // Looked up as plain widgets because the three are of different classes, a line edit and two
    // buttons.
    for (const char* number : {"510", "513", "514"})
        EXPECT_FALSE(browser->findChild<QWidget*>(number)->isEnabled()) << number;
}

TEST_F(BrowseSymbolDialogTest, TypingSearchesOnAndDeletingSearchesFromTheTop) {
    const auto browser = dialog(7);
    auto& name = control<QLineEdit>(*browser, "502");
    auto& list = control<QListWidget>(*browser, "500");
    QTest::keyClicks(&name, "S");
    EXPECT_EQ(list.currentItem()->text(), "SHARED");
    QTest::keyClicks(&name, "U");
    EXPECT_EQ(list.currentItem()->text(), "SUM");
    EXPECT_EQ(name.text(), "SU") << "the edit keeps what was typed";
    // SUM also starts with "S", so a search going on from the current row would stay there.
    // Reaching SHARED shows that deleting starts again at the first row.
    QTest::keyClick(&name, Qt::Key_Backspace);
    EXPECT_EQ(list.currentItem()->text(), "SHARED");
}

TEST_F(BrowseSymbolDialogTest, ALongNameIsLookedUpWhole) {
    // Two names alike in their first 128 characters.
    const std::string stem(200, 'L');
    const std::string path = files.write("long.c", "#define " + stem + "A 1\n#define " + stem + "B 2\n");
    ASSERT_TRUE(frame->openDocument(path, {}, true));
    WindowDocumentView& longFile = *frame->activeWindow()->currentFile();
    ASSERT_TRUE(longFile.preprocess(nullptr));
    BrowseSymbolDialog browser(frame.get(), *longFile.document().symbols(), RealLine{2}, stem + "B");
    EXPECT_EQ(textOf(browser, "503"), "[2]  " + stem + "B");
    EXPECT_EQ(textOf(browser, "501"), "2");
}

TEST_F(BrowseSymbolDialogTest, GoToDefinitionOpensTheHeaderAtItsLineInItsContext) {
    file.goToLine(7, DocumentView::kCaretOnly);
    file.extendSelection(7, 10); // the caret on FROM_HEADER
    {
        testing::ModalDriver driver;
        // Queued before the command runs, because the command does not return until the modal
        // dialog is closed.
        driver.then([](QWidget& browser) {
            EXPECT_EQ(browser.windowTitle(), "Browse Symbol");
            EXPECT_EQ(textOf(browser, "503"), "[2]  FROM_HEADER");
            click(browser, "511");
        });
        frame->runCommand(command::LookupSymbol);
        settle();
    }
    DocumentWindow& window = *frame->activeWindow();
    // The header opens as a second file in the same window, beside the main file.
    ASSERT_EQ(window.fileCount(), 2);
    WindowDocumentView& opened = *window.currentFile();
    EXPECT_EQ(opened.document().file()->path(), header);
    EXPECT_EQ(opened.currentLine(), 3);
    ASSERT_NE(opened.document().symbols(), nullptr) << "preprocessed where it was included";
    EXPECT_TRUE(opened.document().symbols()->isDefined("TWICE", 1));
    EXPECT_FALSE(opened.document().symbols()->isDefined("SUM", 4)) << "defined after the include";
}

TEST_F(BrowseSymbolDialogTest, GoToUndefinitionStaysInTheDocument) {
    {
        testing::ModalDriver driver;
        driver.then([](QWidget& browser) {
            select(browser, "TWICE", 1);
            click(browser, "512");
        });
        frame->runCommand(command::BrowseSymbols);
        settle();
    }
    EXPECT_EQ(frame->activeWindow()->fileCount(), 1);
    EXPECT_EQ(file.currentLine(), 4);
}

TEST_F(BrowseSymbolDialogTest, DoubleClickingAChainItemOpensThatFileAtThatLine) {
    {
        testing::ModalDriver driver;
        driver.then([](QWidget& browser) {
            select(browser, "FROM_HEADER", 0);
            auto& chain = control<QListWidget>(browser, "508");
            // Guards the access to item 1 below, which would be null in a shorter chain.
            ASSERT_EQ(chain.count(), 2);
            // The rectangle is in viewport coordinates, so the mouse events go to the viewport and
            // not to the list itself.
            const QRect outer = chain.visualItemRect(chain.item(1));
            QTest::mouseClick(chain.viewport(), Qt::LeftButton, {}, outer.center());
            QTest::mouseDClick(chain.viewport(), Qt::LeftButton, {}, outer.center());
        });
        frame->runCommand(command::BrowseSymbols);
        settle();
    }
    EXPECT_EQ(frame->activeWindow()->fileCount(), 1) << "the outer item is the include line of this file";
    EXPECT_EQ(file.currentLine(), 2);
}

} // namespace
} // namespace znl
