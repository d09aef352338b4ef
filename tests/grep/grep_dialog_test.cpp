// The grep dialog offscreen through the exported face: its controls, a search started from
// "&Start" and cancelled with "&Cancel", double-clicks, closing, the modal loop, layout, the
// about boxes, the directory picker and the placement kept in the profile.
#include "viewer/shell/grep_engine_binding.h"

#include "grep/session.h"
#include "platform/core/paths.h"
#include "platform/core/private_profile.h"
#include "platform/gui/file_dialogs.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace znl {
namespace {

// What the session told its client, in the order it came, together with the answer the client
// gives when a search is about to start.
struct Heard {
    struct Notice {
        std::uint16_t code;
        std::uint32_t value;
        std::string path;
    };
    std::vector<Notice> notices;
    // By default the client takes over the slices, so a started search moves on only when the test
    // calls `REGTimeSlice`. Tests that want another way of running change this before they press
    // Start.
    std::uint16_t startAnswer = grep::kRunBySlices;

    // The codes alone, so that a test can compare the whole order of notices in one expectation.
    std::vector<std::uint16_t> codes() const {
        std::vector<std::uint16_t> all;
        for (const Notice& notice : notices)
            all.push_back(notice.code);
        return all;
    }
};

// The callback is a plain function without state, so it finds its `Heard` through the session's
// user data. That must point to a live `Heard` whenever a notice can arrive.
std::uint16_t record(grep::Session* session, std::uint16_t code, std::uint32_t value, std::intptr_t data) {
    auto* heard = reinterpret_cast<Heard*>(session->userData);
    // `data` is read as a path for a picked line alone; for other codes the path stays empty. The
    // text is copied into the notice, so the tests can read it after the call has returned.
    heard->notices.push_back({code, value, code == grep::kNotifyPicked ? reinterpret_cast<const char*>(data) : ""});
    return code == grep::kNotifyStarting ? heard->startAnswer : 0;
}

// Each test gets its own session on a small tree: two matching lines in "a.c" at the top and one
// in each of two subdirectories, which are found only when the search recurses.
class GrepDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // When loading fails, the fatal assertion leaves `SetUp` with `session` still null, which
        // is why `TearDown` checks it.
        ASSERT_EQ(grep.load(), nullptr);
        root = fullPath(dir.path()).value();
        dir.write("a.c", "int a;\nint b;\n");
        dir.write("sub/b.c", "int c;\n");
        dir.write("with space/x.c", "int spaced;\n");
        session = grep.REGCreateSession();
        // The user data is set before the callback, so `record` can never be called with a session
        // that does not lead to `heard`.
        grep.REGSetUserData(session, reinterpret_cast<std::intptr_t>(&heard));
        grep.REGSetNotifyCallBack(session, record);
        grep.REGSetDirectory(session, root.c_str());
        grep.REGSetPattern(session, "int");
        grep.REGSetFilters(session, "*.c");
    }

    void TearDown() override {
        // The session is also null when a test has deleted it itself.
        if (session)
            grep.REGDeleteSession(session);
        // Objects released with `deleteLater` go away only when their event is handled. No event
        // loop runs at this point, so the events are sent by hand, while the library is still
        // loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the dialog and handles events until it is visible, as clicks and geometry mean little
    // before that. The expectation is not a fatal one because those need a function that returns
    // nothing.
    QWidget* openModeless() {
        auto* dialog = static_cast<QWidget*>(grep.REGCreateModeless(session, nullptr, nullptr, 1));
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isVisible(); }));
        return dialog;
    }

    // Each control and menu action carries its number as object name, so the number finds it at
    // any depth. Asking for a type also checks that the control is of that type.
    template <class Widget = QWidget> static Widget* control(QWidget* dialog, int number) {
        auto* widget = dialog->findChild<Widget*>(QString::number(number));
        EXPECT_NE(widget, nullptr) << number;
        return widget;
    }
    // Actions are not widgets, so they have to be asked for by their own type.
    static QAction* action(QWidget* dialog, int number) { return control<QAction>(dialog, number); }
    static void click(QWidget* dialog, int number) {
        QTest::mouseClick(control(dialog, number), Qt::LeftButton);
    }

    static std::vector<std::string> listLines(QWidget* dialog) {
        std::vector<std::string> lines;
        auto* list = control<QListView>(dialog, 1000);
        for (int row = 0; row < list->model()->rowCount(); ++row)
            lines.push_back(list->model()->index(row, 0).data().toString().toStdString());
        return lines;
    }

    // The limit turns a search that never ends into a failed expectation instead of a hanging
    // test.
    void sliceToEnd() {
        for (int i = 0; i < 1000 && grep.REGIsWorking(session); ++i)
            grep.REGTimeSlice(session);
        EXPECT_EQ(grep.REGIsWorking(session), 0);
    }

    // Declared first and therefore destroyed last, so the binding outlasts the other members.
    GrepEngineBinding grep;
    testing::TempDir dir;
    testing::ScriptedUi ui;
    std::string root;
    grep::Session* session = nullptr;
    Heard heard;
};

TEST_F(GrepDialogTest, ControlsAndFieldsFromTheSession) {
    QWidget* dialog = openModeless();
    EXPECT_EQ(dialog->objectName(), "ZNLGREPDLG");
    EXPECT_EQ(dialog->windowTitle(), "ZNL Grep");
    // The texts are compared with their ampersands, so a changed keyboard shortcut fails here as
    // well.
    const struct {
        int number;
        const char* text;
    } texts[] = {{3500, "Directory:"}, {3400, "Se&t"},  {3401, "&Browse"}, {3501, "Pattern:"},
                 {3502, "Filters:"},   {3100, "&None"}, {3101, "&Once"},   {3102, "A&ll"},
                 {3200, "&RE"},        {3201, "C&ase"}, {3202, "Rec&urse"}, {3000, "&Start"},
                 {2000, "&Cancel"},    {1, "&Done"}};
    for (const auto& t : texts) {
        QWidget* widget = control(dialog, t.number);
        // Labels and buttons have no common `text()`, so the cast picks the class: it gives null
        // for whatever is not a label, and that is then read as a button.
        const QString text = qobject_cast<QLabel*>(widget) ? static_cast<QLabel*>(widget)->text()
                                                           : static_cast<QAbstractButton*>(widget)->text();
        EXPECT_EQ(text.toStdString(), t.text) << t.number;
    }
    const struct {
        int number;
        const char* text;
    } menu[] = {{200, "E&xit"}, {301, "&Start"}, {300, "&Cancel"}, {302, "&Browse Directory"}, {303, "C&lear"},
                {100, "&About"}};
    for (const auto& m : menu)
        EXPECT_EQ(action(dialog, m.number)->text().toStdString(), m.text);

    EXPECT_EQ(control<QLineEdit>(dialog, 3300)->text().toStdString(), root);
    EXPECT_EQ(control<QLineEdit>(dialog, 3301)->text(), "int");
    // The pattern syntax in one line, over the pattern and the "&RE" box.
    for (int number : {3301, 3200}) {
        const QString syntax = control(dialog, number)->toolTip();
        EXPECT_FALSE(syntax.contains('\n')) << number;
        for (const char* part : {"[a-z]", "\\<", "\\{m,n\\}", "\\(...\\)", "\\|", "\\1-\\9", "plain text"})
            EXPECT_TRUE(syntax.contains(QLatin1String(part))) << number << " " << part;
    }
    EXPECT_EQ(control<QLineEdit>(dialog, 3302)->text(), "*.c");
    // A fresh session starts with "A&ll" chosen and without recursing.
    EXPECT_TRUE(control<QAbstractButton>(dialog, 3102)->isChecked());
    EXPECT_FALSE(control<QAbstractButton>(dialog, 3202)->isChecked());
    // With no search running there is nothing to cancel, and the button and the menu action have
    // to agree on that.
    EXPECT_FALSE(control(dialog, 2000)->isEnabled());
    EXPECT_FALSE(action(dialog, 300)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(dialog, 3000)->isDefault() || control<QPushButton>(dialog, 3400)->isDefault());
    EXPECT_EQ(listLines(dialog), std::vector<std::string>{"Current Directory: " + root});
}

// Follows one search through its states: idle, running with the controls locked, cancel asked for,
// ended and unlocked. The slices are given by hand, so each state holds still while it is checked.
TEST_F(GrepDialogTest, StartedFromStartCancelledWithCancel) {
    session->sliceBudget = std::chrono::microseconds{0}; // each slice one step, so that one is left to cancel
    session->workerThreads = 1;
    QWidget* dialog = openModeless();
    click(dialog, 3000);
    EXPECT_EQ(heard.codes(), std::vector<std::uint16_t>{102});
    // The click has only started the search. As the client answered that it gives the slices
    // itself, the search is still waiting here for the first one.
    ASSERT_EQ(grep.REGIsWorking(session), 1);
    // All that could change the running search is locked, and so is "&Done", which would close the
    // dialog under it.
    for (int number : {3000, 3100, 3202, 3300, 3302, 3400, 3401, 1})
        EXPECT_FALSE(control(dialog, number)->isEnabled()) << number;
    EXPECT_TRUE(control(dialog, 2000)->isEnabled());
    for (int number : {301, 302, 303, 200})
        EXPECT_FALSE(action(dialog, number)->isEnabled()) << number;
    EXPECT_TRUE(action(dialog, 300)->isEnabled());

    // Closing is refused with a beep while the search runs.
    dialog->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ui.beeps, 1);

    grep.REGTimeSlice(session);
    // The click only leaves a request. The slice after it notices the request, writes the closing
    // lines and ends the search, so one more call is needed before the session is idle.
    click(dialog, 2000);
    EXPECT_EQ(grep.REGIsWorking(session), 1); // stops at the next slice
    grep.REGTimeSlice(session);
    EXPECT_EQ(grep.REGIsWorking(session), 0);
    const std::vector<std::string> lines = listLines(dialog);
    // Without this check a list of fewer than two lines would make `size() - 2` wrap round to a
    // huge index.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "... cancelled ...");
    // The time differs from run to run, so only the start of the line is compared.
    EXPECT_EQ(lines.back().rfind("... done! (Time taken: ", 0), 0u);
    // The start of the search was heard as 102 and its end as 103; the cancelling itself adds no
    // notice of its own.
    EXPECT_EQ(heard.codes(), (std::vector<std::uint16_t>{102, 103}));
    EXPECT_TRUE(control(dialog, 3000)->isEnabled());
    EXPECT_FALSE(control(dialog, 2000)->isEnabled());
    EXPECT_TRUE(action(dialog, 301)->isEnabled());
}

TEST_F(GrepDialogTest, ADoubleClickReportsTheFileAndLine) {
    QWidget* dialog = openModeless();
    // Without recursing, "with space/x.c" would not be searched and its line would be missing from
    // the list.
    QTest::mouseClick(control(dialog, 3202), Qt::LeftButton); // Recurse
    click(dialog, 3000);
    sliceToEnd();
    auto* list = control<QListView>(dialog, 1000);
    auto doubleClick = [&](const std::string& text) {
        const std::vector<std::string> lines = listLines(dialog);
        const auto at = std::find(lines.begin(), lines.end(), text);
        // A fatal assertion inside a lambda leaves only the lambda, so a missing line does not
        // stop the remaining double-clicks.
        ASSERT_NE(at, lines.end()) << text;
        const QModelIndex row = list->model()->index(static_cast<int>(at - lines.begin()), 0);
        // A row outside the visible part has its rectangle outside the viewport, and a click there
        // would miss it.
        list->scrollTo(row);
        const QPoint point = list->visualRect(row).center();
        // An item view takes a double-click only on the row that was pressed before, so a single
        // click goes first, as it does with a real mouse.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
    };
    // Drops the notices of the search's start and end, so that only picked lines are counted
    // below.
    heard.notices.clear();
    doubleClick("     1: int spaced;");
    doubleClick("     2: int b;");
    doubleClick("Searching Mask: " + root + "/*.c"); // names no file
    ASSERT_EQ(heard.notices.size(), 2u);
    EXPECT_EQ(heard.notices[0].code, 100);
    EXPECT_EQ(heard.notices[0].value, 1);
    // The clicked line shows just a number and the text, so the file has to come from what the
    // list knows about the row. The space in the path must survive.
    EXPECT_EQ(heard.notices[0].path, root + "/with space/x.c");
    EXPECT_EQ(heard.notices[1].value, 2);
    EXPECT_EQ(heard.notices[1].path, root + "/a.c");
}

// Lines of a running search reach the list when events are handled and not with each slice. The
// test first gives slices without events, then lets events run.
TEST_F(GrepDialogTest, TheListTakesARunningSearchsLinesInBatches) {
    std::string big;
    for (int i = 1; i <= 70000; ++i)
        big += i % 10000 ? "x\n" : "int " + std::to_string(i) + "\n";
    dir.write("big.c", big);
    // Tiny steps on a single worker keep the search unfinished when the row count is checked.
    session->sliceBudget = std::chrono::microseconds{0};
    session->workerThreads = 1;
    QWidget* dialog = openModeless();
    auto* list = control<QListView>(dialog, 1000);
    click(dialog, 3000);
    const int header = list->model()->rowCount(); // the lines written before the search ran
    // Nothing in this loop handles events, so the results grow by ten lines while the list has no
    // chance to take them.
    while (grep.REGIsWorking(session) && session->results.size() < static_cast<std::size_t>(header) + 10)
        grep.REGTimeSlice(session);
    ASSERT_EQ(grep.REGIsWorking(session), 1);
    EXPECT_EQ(list->model()->rowCount(), header) << "no row is added line by line while the search runs";
    // Waiting runs the event loop, which lets the batch arrive; one second is the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() > header; }, 1000)) << "the batch comes";
    sliceToEnd();
    EXPECT_EQ(static_cast<std::size_t>(list->model()->rowCount()), session->results.size()) << "all at the end";

    // A line beyond 16 bits is picked as it is.
    const std::vector<std::string> lines = listLines(dialog);
    // The number is padded to six places, so the five digits of 70000 have one space before them.
    const auto at = std::find(lines.begin(), lines.end(), " 70000: int 70000");
    ASSERT_NE(at, lines.end());
    const QModelIndex row = list->model()->index(static_cast<int>(at - lines.begin()), 0);
    list->scrollTo(row);
    heard.notices.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    ASSERT_EQ(heard.notices.size(), 1u);
    // 70000 is above 65535, so a line number cut to 16 bits would arrive as 4464.
    EXPECT_EQ(heard.notices[0].value, 70000u);
    EXPECT_EQ(heard.notices[0].path, root + "/big.c");
}

TEST_F(GrepDialogTest, DoneClosesAModelessDialogAndTellsTheClient) {
    // The dialog destroys itself after closing. A `QPointer` turns null at that moment, whereas a
    // plain pointer would be left dangling.
    QPointer<QWidget> dialog = openModeless();
    control<QLineEdit>(dialog, 3301)->setText("changed");
    click(dialog, 1);
    // The dialog is destroyed from the event loop and not within the click, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
    EXPECT_EQ(heard.codes(), std::vector<std::uint16_t>{101});
    // The session outlives its dialog: it must forget the window but keep the fields and the
    // placement, which a later dialog or the profile can use.
    EXPECT_EQ(session->dialogWindow, nullptr);
    EXPECT_EQ(session->pattern.value_or(""), "changed"); // the fields were read first
    EXPECT_FALSE(session->placement.empty());
}

TEST_F(GrepDialogTest, EnterAppliesTheDirectoryInItsFieldAndStartsElsewhere) {
    // Refusing the start lets the test see that a start was asked for without having a search to
    // finish.
    heard.startAnswer = grep::kRunRefused;
    QWidget* dialog = openModeless();
    auto* directory = control<QLineEdit>(dialog, 3300);
    // What Enter does depends on the field that has the focus, so the focus is set before the key
    // is sent.
    directory->setFocus();
    directory->setText("sub");
    QTest::keyClick(directory, Qt::Key_Return);
    // "sub" is taken relative to the directory set so far, and the field then shows the full path.
    EXPECT_EQ(session->directory.value_or(""), root + "/sub");
    EXPECT_EQ(directory->text().toStdString(), root + "/sub");
    // Enter in this field must not start a search as well.
    EXPECT_TRUE(heard.notices.empty());

    directory->setText("missing"); // the old directory stays and is shown again
    QTest::keyClick(directory, Qt::Key_Return);
    EXPECT_EQ(directory->text().toStdString(), root + "/sub");

    auto* pattern = control<QLineEdit>(dialog, 3301);
    pattern->setFocus();
    QTest::keyClick(pattern, Qt::Key_Return);
    // The request was heard, and after the refusal the session stays idle.
    EXPECT_EQ(heard.codes(), std::vector<std::uint16_t>{102});
    EXPECT_EQ(grep.REGIsWorking(session), 0);
}

// `REGDoModal` returns only when the dialog has closed, so the test acts from a timer that fires
// inside the dialog's own event loops.
TEST_F(GrepDialogTest, AModalDialogStartsAtOnceAndItsLoopTakesTheCancel) {
    bool cancelled = false;
    std::vector<std::string> lines;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* dialog = nullptr;
        // The modal call hands out no pointer to its dialog, so it is looked up by name among the
        // visible windows.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "ZNLGREPDLG" && widget->isVisible())
                dialog = widget;
        if (!dialog)
            return;
        // The timer fires many times, and the two flags make each step happen once: the first tick
        // with a running search cancels it, a later one with the search ended reads the list and
        // presses "&Done".
        if (grep.REGIsWorking(session) && !cancelled) {
            cancelled = true; // taken by the search's own loop, before its first slice
            click(dialog, 2000);
        } else if (!grep.REGIsWorking(session) && cancelled && lines.empty()) {
            // The list is read before the click because the dialog is closed by the time
            // `REGDoModal` returns.
            lines = listLines(dialog);
            click(dialog, 1);
        }
    });
    driver.start();
    // The last argument makes the search start with the dialog, without a click on "&Start".
    EXPECT_EQ(grep.REGDoModal(session, nullptr, 0, 1), 1);
    driver.stop();
    ASSERT_TRUE(cancelled);
    // Fatal, because the lines are read by index below.
    ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Directory: " + root);
    EXPECT_EQ(lines[4], "... cancelled ..."); // before the first mask
    EXPECT_TRUE(heard.notices.empty()); // a modal session is not asked how to run
    EXPECT_EQ(session->dialogWindow, nullptr);
    EXPECT_EQ(grep.REGDoModal(nullptr, nullptr, 0, 0), 0);
}

// The owner is passed as a child widget, and the window around that child is the one to be
// disabled and enabled again.
TEST_F(GrepDialogTest, AModalDialogDisablesItsOwnerWhileItShows) {
    QWidget owner;
    auto* child = new QPushButton("child", &owner); // the dialog's owner is the child's window
    owner.show();
    bool checked = false;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // `checked` keeps the expectations and the click to a single run, even when the timer
        // fires again before the dialog has gone.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "ZNLGREPDLG" && widget->isVisible() && !checked) {
                checked = true;
                EXPECT_FALSE(owner.isEnabled());
                EXPECT_TRUE(widget->isEnabled());
                // The search does not start by itself here, so "&Start" is still available.
                EXPECT_TRUE(control(widget, 3000)->isEnabled());
                click(widget, 1);
            }
    });
    driver.start();
    EXPECT_EQ(grep.REGDoModal(session, child, 0, 0), 1);
    driver.stop();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(GrepDialogTest, ALoopForTheDialogAloneKeepsInputFromOtherWindows) {
    heard.startAnswer = 3; // neither refused, nor slices, nor every window
    QWidget* dialog = openModeless();
    QPushButton other("other");
    other.show();
    int otherClicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
    bool cancelled = false;
    QTimer driver;
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (grep.REGIsWorking(session) && !cancelled) {
            // Both clicks come from within the search's loop: the one on the other window must be
            // swallowed, the one on the dialog must get through and end the search.
            QTest::mouseClick(&other, Qt::LeftButton);
            cancelled = true;
            click(dialog, 2000);
        }
    });
    driver.start();
    click(dialog, 3000); // returns when the search has ended
    driver.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(listLines(dialog)[4], "... cancelled ...");
    // The same click counts once the loop has ended. This shows that the other window gets its
    // input back, and that the click above was held off and did not simply miss.
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(otherClicks, 1);
}

// Sizes are measured against the layout as first shown, so each expectation is a plain shift or
// growth of a starting rectangle.
TEST_F(GrepDialogTest, TheListGrowsWithTheDialogAndTheControlsFollow) {
    QWidget* dialog = openModeless();
    const auto geometryOf = [&](int number) { return control(dialog, number)->geometry(); };
    // Lets pending layout events finish, so the rectangles taken next are the settled ones.
    QCoreApplication::processEvents();
    const QRect list = geometryOf(1000), pattern = geometryOf(3301), start = geometryOf(3000),
                label = geometryOf(3500);
    const QSize designed = dialog->size();

    // With 100 more across and 60 more down, the list grows both ways, the pattern field only in
    // width, "&Start" keeps to the right edge and the label stays.
    dialog->resize(designed + QSize(100, 60));
    EXPECT_TRUE(QTest::qWaitFor([&] { return geometryOf(1000).width() == list.width() + 100; }));
    EXPECT_EQ(geometryOf(1000), list.adjusted(0, 0, 100, 60));
    EXPECT_EQ(geometryOf(3301), pattern.adjusted(0, 0, 100, 0));
    EXPECT_EQ(geometryOf(3000), start.translated(100, 0));
    EXPECT_EQ(geometryOf(3500), label);

    dialog->resize(designed - QSize(50, 20)); // narrower: nothing moves across; lower: all moves up
    EXPECT_TRUE(QTest::qWaitFor([&] { return geometryOf(3000).top() == start.top() - 20; }));
    EXPECT_EQ(geometryOf(3000), start.translated(0, -20));
    EXPECT_EQ(geometryOf(3500), label.translated(0, -20));
    // The list gives up the 50 in width but keeps its height, moving up by 20 with the controls
    // below it.
    EXPECT_EQ(geometryOf(1000), QRect(list.left(), list.top() - 20, list.width() - 50, list.height()));
}

TEST_F(GrepDialogTest, AboutOpensTheRegexLibrarysBoxCollapsed) {
    QWidget* dialog = openModeless();
    // The steps are queued before the action is triggered, because the trigger blocks while a box
    // is open. They run in order: the about box, the library's box opened from it, then the about
    // box again.
    testing::ModalDriver driver;
    bool sawRegexBox = false;
    driver
        .then([](QWidget& about) {
            EXPECT_EQ(about.objectName(), "GrepAbout");
            EXPECT_EQ(about.windowTitle(), "About");
            EXPECT_EQ(control<QPushButton>(&about, 2)->text(), "&Done");
            QTest::mouseClick(control(&about, 1), Qt::LeftButton); // "&About Zanola"
        })
        .then([&](QWidget& box) {
            sawRegexBox = box.objectName() == "AboutBox";
            EXPECT_TRUE(control(&box, 100)->isEnabled()); // collapsed: it can still expand
            QTest::mouseClick(control(&box, 1), Qt::LeftButton);
        })
        .then([](QWidget& about) { QTest::mouseClick(control(&about, 2), Qt::LeftButton); });
    action(dialog, 100)->trigger();
    EXPECT_TRUE(sawRegexBox);
    action(dialog, 100)->trigger(); // "&Done" shows nothing more
}

TEST_F(GrepDialogTest, BrowseSetsThePickedDirectoryAndClearEmptiesTheList) {
    QWidget* dialog = openModeless();
    testing::ModalDriver driver;
    driver.then([&](QWidget& modal) {
        auto& picker = static_cast<QFileDialog&>(modal);
        EXPECT_EQ(picker.objectName(), kDirectoryDialogName);
        EXPECT_EQ(picker.directory().absolutePath().toStdString(), root);
        // Choosing the directory in the picker and accepting it stands for the user's clicks.
        // `accept` is protected in `QFileDialog`, so it is called through `QDialog`, where it is
        // public.
        picker.setDirectory(QString::fromStdString(root + "/with space"));
        static_cast<QDialog&>(picker).accept(); // as its OK button does
    });
    click(dialog, 3401);
    EXPECT_EQ(session->directory.value_or(""), root + "/with space");
    EXPECT_EQ(control<QLineEdit>(dialog, 3300)->text().toStdString(), root + "/with space");

    action(dialog, 303)->trigger();
    // Clearing leaves the list as a new dialog shows it, with the one line that names the
    // directory, here the picked one.
    EXPECT_EQ(listLines(dialog), std::vector<std::string>{"Current Directory: " + root + "/with space"});
}

// The profile keeps left, right, top, bottom in that order. "10,400,20,300" gives the corner (10,
// 20) and the size 400 - 10 = 390 by 300 - 20 = 280.
TEST_F(GrepDialogTest, ThePlacementComesBackFromTheProfile) {
    const std::string profile = dir.write("zanola.ini", "[ZNLGrep]\nScreenCoordinates=10,400,20,300\n");
    grep.REGReadSettings(session, profile.c_str(), "ZNLGrep");
    QPointer<QWidget> dialog = openModeless();
    EXPECT_EQ(dialog->geometry(), QRect(QPoint(10, 20), QSize(390, 280)));
    dialog->setGeometry(30, 40, 420, 300);
    click(dialog, 1);
    // The dialog must be gone before the settings are written, as closing is what hands its last
    // placement to the session.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
    ASSERT_EQ(grep.REGWriteSettings(session, profile.c_str(), "ZNLGrep"), 1);
    // Right is 30 + 420 = 450 and bottom 40 + 300 = 340, one more than `QRect::right()` and
    // `bottom()` would give.
    EXPECT_EQ(getPrivateProfileString("ZNLGrep", "ScreenCoordinates", "", profile.c_str()), "30,450,40,340");
}

TEST_F(GrepDialogTest, TheFaceAnswersNothingForNoSession) {
    // The client passes the version it expects: a higher one than 0x0210 finds the library old, a
    // lower one finds it new, and null means that they fit.
    EXPECT_EQ(grep.REGCheckCompatibility(0x0211), std::string("RE Grep DLL is rather old!"));
    EXPECT_EQ(grep.REGCheckCompatibility(0x020F), std::string("RE Grep DLL is rather new!"));
    EXPECT_EQ(grep.REGCheckCompatibility(0x0210), nullptr);
    EXPECT_EQ(grep.REGCreateModeless(nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(grep.REGGetUserData(nullptr), 0);
    EXPECT_EQ(grep.REGSetUserData(nullptr, 5), 0);
    EXPECT_EQ(grep.REGWriteSettings(nullptr, "x.ini", "ZNLGrep"), 0);
    EXPECT_EQ(grep.REGSetDirectory(nullptr, "/"), nullptr);
    EXPECT_EQ(grep.REGSetFilters(nullptr, "*.c"), nullptr);
    EXPECT_EQ(grep.REGSetPattern(nullptr, "x"), nullptr);
    EXPECT_EQ(grep.REGSetNotifyCallBack(nullptr, record), nullptr);
    EXPECT_EQ(grep.REGIsWorking(nullptr), 0);
    // These calls return nothing to compare, so coming back from each with a null session is the
    // whole test.
    grep.REGReadSettings(nullptr, "x.ini", "ZNLGrep");
    grep.REGReadCommandLine(nullptr, "-r x");
    grep.REGTimeSlice(nullptr);
    grep.REGDeleteSession(nullptr);

    // A setter gives back the value it replaces, so the pointer stored in `SetUp` comes out here.
    EXPECT_EQ(grep.REGSetUserData(session, 7), reinterpret_cast<std::intptr_t>(&heard));
    EXPECT_EQ(grep.REGGetUserData(session), 7);
    // From the line above on, the user data is 7 and no longer a `Heard`. The callback has to be
    // removed before the dialog opens, or a notice would make `record` use that number as a
    // pointer.
    EXPECT_EQ(grep.REGSetNotifyCallBack(session, nullptr), record);
    QWidget* dialog = openModeless();
    EXPECT_EQ(grep.REGCreateModeless(session, nullptr, nullptr, 0), nullptr); // one dialog per session
    EXPECT_EQ(grep.REGDoModal(session, nullptr, 0, 0), 0);
    QPointer<QWidget> watched = dialog;
    grep.REGDeleteSession(session); // takes its dialog with it
    // Keeps `TearDown` from deleting the session a second time.
    session = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

} // namespace
} // namespace znl
