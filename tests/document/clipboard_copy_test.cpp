// Copying a selection: the text the clipboard receives, and a clipboard or memory that fails.
#include "document/clipboard_copy.h"

#include "document/selection.h"
#include "platform/core/memory.h"
#include "tests/document/text_fixture.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace znl {
namespace {

using testing::RecordingClipboard;
using testing::ScriptedUi;

class ClipboardCopyTest : public ::testing::Test {
protected:
    void SetUp() override { testing::loadFixture(file); }
    void select(std::uint32_t fromLine, int fromColumn, std::uint32_t toLine, int toColumn) {
        selection.clear();
        selection.selectTo(file, fromLine, fromColumn);
        selection.selectTo(file, toLine, toColumn);
    }

    ScriptedUi ui;
    RecordingClipboard clipboard;
    TEXT_FILE file{4};
    Selection selection;
};

TEST_F(ClipboardCopyTest, CopiesFromTheStartCharacterThroughTheEndCharacter) {
    struct Case {
        std::uint32_t fromLine;
        int fromColumn;
        std::uint32_t toLine;
        int toColumn;
        const char* text;
    } cases[] = {
        {1, 1, 2, 90, "int a;\n\tb = 1;\n"}, // ending after the line end: with that line end
        {2, 90, 1, 1, "int a;\n\tb = 1;\n"}, // backwards
        {1, 5, 2, 5, "a;\n\tb"},             // ending inside a line: through that character only
        {2, 3, 2, 3, "\t"},
        {1, 40, 2, 1, "\n\t"},               // starting after a line end: that line end
        {3, 1, 4, 2, "\nen"},                // an empty line
        {1, 1, 4, 90, "int a;\n\tb = 1;\n\nend\n"},
    };
    for (const Case& c : cases) {
        select(c.fromLine, c.fromColumn, c.toLine, c.toColumn);
        ASSERT_TRUE(copySelection(file, selection, nullptr));
        EXPECT_EQ(clipboard.text, c.text);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ClipboardCopyTest, NothingSelectedIsSuccessWithNothingDone) {
    clipboard.available = false;
    EXPECT_TRUE(copySelection(file, selection, nullptr));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_FALSE(clipboard.text.has_value());
}

TEST_F(ClipboardCopyTest, AClipboardThatCannotBeHadIsReported) {
    clipboard.text = "before";
    clipboard.available = false;
    select(1, 1, 1, 3);
    int owner = 0;
    EXPECT_FALSE(copySelection(file, selection, &owner));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Failed to open the clipboard."});
    EXPECT_EQ(ui.boxes[0].owner, &owner);
    EXPECT_EQ(clipboard.text, "before");
}

TEST_F(ClipboardCopyTest, NoClipboardAtAllIsReportedTheSameWay) {
    installClipboard(nullptr);
    select(1, 1, 1, 3);
    EXPECT_FALSE(copySelection(file, selection, nullptr));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Failed to open the clipboard."});
}

TEST_F(ClipboardCopyTest, MemoryRunningOutIsReportedAndLeavesTheClipboard) {
    clipboard.text = "before";
    select(1, 1, 2, 90);
    file.lineText(2); // the copy buffer already holds the longest line: the text is the first request
    allocation_faults::Scope faults;
    allocation_faults::failRequest(1);
    EXPECT_FALSE(copySelection(file, selection, nullptr));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Out of memory!"});
    EXPECT_EQ(clipboard.text, "before");
}

TEST_F(ClipboardCopyTest, ALineThatCannotBeFetchedIsReportedAndLeavesTheClipboard) {
    // Longer than any line fetched before, so that its fetch must grow the shared copy buffer.
    const std::string longLine(20000, 'x');
    ASSERT_TRUE(file.replaceLine(2, longLine.c_str()));
    clipboard.text = "before";
    select(1, 1, 2, 90);
    file.lineText(1);
    allocation_faults::Scope faults;
    allocation_faults::failRequest(1); // the fetch of the long line
    EXPECT_FALSE(copySelection(file, selection, nullptr));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Out of memory!"});
    EXPECT_EQ(clipboard.text, "before");
}

} // namespace
} // namespace znl
