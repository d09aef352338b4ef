// The text-pane entry that explains why the current line is hidden or shown.
#include "tests/viewer_shell/frame_fixture.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/why_line_command.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace znl {
namespace {

using namespace command;
using testing::FrameTest;
using testing::TempDir;

// Checks the text-pane menu entry that explains a line's visibility, and the explanation its
// command shows. The fixture adds the command to the shared registry and removes it again, so it
// does not outlast a test. whyItems opens the real context menu and returns the matching entries,
// which the test compares before and after a preprocessing run.
class WhyLineTest : public FrameTest {
protected:
    WhyLineTest() { installWhyLineCommand(commandRegistry()); }
    ~WhyLineTest() override { commandRegistry().remove(WhyLine); }

    /// The texts of the Why entry in the text-pane menu.
    std::vector<std::string> whyItems(MainFrame& shown) {
        std::vector<std::string> items;
        // Queued before the menu opens, so that it fires in the event loop the menu runs while it
        // is up. Closing the menu there is what lets showContextMenu return.
        QTimer::singleShot(0, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->data().toInt() == WhyLine)
                    items.push_back(action->text().toStdString());
            menu->close();
        });
        shown.showContextMenu(QPoint(20, 20), ContextMenuKind::TextPane);
        return items;
    }

    TempDir files;
};

TEST_F(WhyLineTest, TheMenuNamesTheLineAndTheCommandShowsTheExplanation) {
    profile().setProcessBackgroundInitially(false);
    profile().writeVersion();
    MainFrame& shown = startFrame();
    const std::string path = files.write("w.c", "#define ON 1\n#ifndef ON\nint off;\n#endif\nint on;\n");
    ASSERT_TRUE(shown.openDocument(path, 0, true));
    WindowDocumentView& file = *shown.activeWindow()->currentFile();
    EXPECT_TRUE(whyItems(shown).empty()) << "nothing to explain before a run";
    ASSERT_TRUE(file.preprocess(nullptr));
    file.goToLine(3, DocumentView::kCaretOnly);
    EXPECT_EQ(whyItems(shown), (std::vector<std::string>{"Why Is Line 3 Hidden..."}));
    // Empties the recorded boxes so that the comparison below sees the explanation alone.
    ui.takeBoxes();
    shown.runCommand(WhyLine);
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{
                                   "Note: Line 3 is hidden: it lies in 1 conditional group, innermost first.\n"
                                   "  line 2: #ifndef ON\n"
                                   "      false: not taken\n"
                                   "      ON: defined at " + path + ":1 as [1]\n"}));
    file.goToLine(5, DocumentView::kCaretOnly);
    EXPECT_EQ(whyItems(shown), (std::vector<std::string>{"Why Is Line 5 Shown..."}));
}

} // namespace
} // namespace znl
