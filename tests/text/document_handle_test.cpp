// Document commands: their messages, hooks and the recent-file list.
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "text/document_handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace znl {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

/// Settings held in memory; `failWrites` makes every write of the list fail.
struct MemorySettings final : DocumentSettings {
    std::uint32_t tabSize() const override { return 4; }
    bool addRecent(const std::string& path) override {
        if (failWrites)
            return false;
        // Taking the path out first keeps it from being listed twice: adding a path that is
        // already there moves it to the front. The write flag was tested above, so this removal
        // cannot fail.
        removeRecent(path);
        list.insert(list.begin(), path);
        return true;
    }
    bool removeRecent(const std::string& path) override {
        if (failWrites)
            return false;
        // Removing a path that is not in the list changes nothing and still returns true; false
        // stands for a failed write alone.
        list.erase(std::remove(list.begin(), list.end(), path), list.end());
        return true;
    }
    std::string recentListFile() const override { return "/config/zanola.ini"; }

    std::vector<std::string> list;
    bool failWrites = false;
};

// The handles below are built on this one object. A change made to it after a handle exists, such
// as setting failWrites, still takes effect on that handle.
MemorySettings settings;

/// A handle that records its hooks.
class RecordingHandle : public DOCUMENT_HANDLE {
public:
    // The recent list is off unless a test asks for it, so tests about other commands leave
    // settings.list alone.
    explicit RecordingHandle(bool useRecentList = false) : DOCUMENT_HANDLE(settings, useRecentList) {}
    void loaded() override { hooks.push_back("loaded"); }
    void unloaded() override { hooks.push_back("unloaded"); }
    void pathChanged() override { hooks.push_back("pathChanged"); }
    void afterChange() override { hooks.push_back("afterChange"); }
    void lineInserted(std::uint32_t line, bool before) override {
        hooks.push_back("inserted " + std::to_string(line) + (before ? " before" : " after"));
    }
    void lineDeleted(std::uint32_t line) override { hooks.push_back("deleted " + std::to_string(line)); }
    std::vector<std::string> hooks;
};

class DocumentHandleTest : public ::testing::Test {
protected:
    // settings outlives a single test, so the list is emptied and failWrites cleared before each
    // one; otherwise failing writes would carry over into the next test.
    void SetUp() override { settings = MemorySettings{}; }
    const std::vector<std::string>& recentList() { return settings.list; }

    TempDir files_;
};

TEST_F(DocumentHandleTest, OpenTakesTheTabSizeFromTheSettingsAndCallsLoaded) {
    RecordingHandle handle;
    // createTextFile must call no hook: the single "loaded" expected below belongs to open.
    ASSERT_TRUE(handle.createTextFile());
    ASSERT_TRUE(handle.open(files_.write("a.c", "int a;\n")));
    EXPECT_EQ(handle.file()->tabSize(), 4);
    EXPECT_EQ(handle.file()->lineCount(), 1);
    EXPECT_EQ(handle.hooks, std::vector<std::string>{"loaded"});
}

TEST_F(DocumentHandleTest, AFailedOpenShowsItsMessageAndLeavesAnEmptyFile) {
    ScriptedUi ui;
    RecordingHandle handle;
    const std::string missing = files_.file("missing.c");
    EXPECT_FALSE(handle.open(missing));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Cannot open file [" + missing + "]."});
    ASSERT_NE(handle.file(), nullptr);
    // The file object exists but holds no lines, so callers have to tell a null lines() from a
    // null file().
    EXPECT_EQ(handle.file()->lines(), nullptr);
    EXPECT_TRUE(handle.file()->path().empty()) << "nothing left to save over the file";
    EXPECT_TRUE(handle.hooks.empty());
}

// The list through the first handle's life: {a}, empty while a is open, {a} after closing, empty
// again, {a} once the document is saved as b, and {b, a} after the last close, with the newest in
// front.
TEST_F(DocumentHandleTest, RecentListFollowsOpenCloseAndSaveAs) {
    const std::string a = files_.write("a.c", "a\n");
    const std::string b = files_.file("b.c");
    settings.addRecent(a);
    RecordingHandle handle(true);
    ASSERT_TRUE(handle.open(a));
    EXPECT_TRUE(recentList().empty()) << "an open document is not a recent one";
    handle.close(true);
    EXPECT_EQ(recentList(), std::vector<std::string>{a});
    EXPECT_EQ(handle.hooks.back(), "unloaded");
    ASSERT_TRUE(handle.open(a));
    ASSERT_TRUE(handle.saveAs(b, true));
    EXPECT_EQ(recentList(), std::vector<std::string>{a}) << "the old name becomes recent";
    EXPECT_EQ(handle.hooks.back(), "pathChanged");
    handle.close(true);
    EXPECT_EQ(recentList(), (std::vector<std::string>{b, a}));

    // b is in the list already and stays there while this handle has it open; for a handle that
    // uses the list, opening would take it out.
    RecordingHandle outsider(false);
    ASSERT_TRUE(outsider.open(b));
    outsider.close(true);
    EXPECT_EQ(recentList(), (std::vector<std::string>{b, a})) << "documents outside the list leave it alone";
}

TEST_F(DocumentHandleTest, ARecentListThatCannotBeWrittenIsReportedAndTheCommandGoesOn) {
    ScriptedUi ui;
    const std::string a = files_.write("a.c", "a\n");
    const std::string b = files_.file("b.c");
    RecordingHandle handle(true);
    settings.failWrites = true;
    const std::string failed = "ERROR: Cannot write to file [/config/zanola.ini].";
    ASSERT_TRUE(handle.open(a));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{failed});
    ASSERT_TRUE(handle.saveAs(b, true));
    // Opening writes the list once, saving under a new name twice and closing once, which gives 1,
    // 3 and 4 messages in total. The commands carry on regardless: b gets its text and the
    // unloaded hook still runs.
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>{failed, failed, failed}));
    EXPECT_EQ(TempDir::read(b), "a\n");
    handle.close(true);
    EXPECT_EQ(ui.shownTexts().size(), 4u);
    EXPECT_EQ(handle.hooks.back(), "unloaded");
}

TEST_F(DocumentHandleTest, EditsCallTheirHooks) {
    RecordingHandle handle;
    const char* list[] = {"one", "two", "three"};
    ASSERT_TRUE(handle.newFromList(list, 3));
    ASSERT_TRUE(handle.insertLine(true, 2, "new"));
    ASSERT_TRUE(handle.replaceLine(1, "ONE"));
    ASSERT_TRUE(handle.joinLines(2));
    ASSERT_TRUE(handle.deleteLine(1));
    EXPECT_FALSE(handle.deleteLine(40));
    EXPECT_EQ(handle.hooks, (std::vector<std::string>{"loaded", "inserted 2 before", "deleted 3", "deleted 1"}));
    EXPECT_STREQ(handle.file()->lineText(1), "newtwo");
}

TEST_F(DocumentHandleTest, RevertReloadsAndKeepsTheNameWhenTheFileIsGone) {
    ScriptedUi ui;
    RecordingHandle handle;
    const std::string path = files_.write("r.c", "disk\n");
    ASSERT_TRUE(handle.open(path));
    ASSERT_TRUE(handle.replaceLine(1, "edited"));
    ASSERT_TRUE(handle.revert());
    EXPECT_STREQ(handle.file()->lineText(1), "disk");
    EXPECT_FALSE(handle.file()->modified());
    std::remove(path.c_str());
    EXPECT_FALSE(handle.revert());
    // A failed open leaves an empty path, but a failed revert keeps it, so the document does not
    // lose its name.
    EXPECT_EQ(handle.file()->path(), path);
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Cannot open file [" + path + "]."});
}

TEST_F(DocumentHandleTest, ConvertTabsAndWriteCopyReportTheirResults) {
    ScriptedUi ui;
    RecordingHandle handle;
    const char* list[] = {"\tx"};
    ASSERT_TRUE(handle.newFromList(list, 1));
    ASSERT_TRUE(handle.convertTabs(2));
    EXPECT_EQ(handle.hooks.back(), "afterChange");
    // A tab of 4 columns, the tab size in the settings, becomes two tabs of 2 columns, so x keeps
    // its column.
    EXPECT_STREQ(handle.file()->lineText(1), "\t\tx");
    EXPECT_TRUE(handle.writeCopy(files_.file("copy.c")));
    EXPECT_EQ(TempDir::read(files_.file("copy.c")), "\t\tx\n");
    // The folder "none" does not exist in the temporary directory, so the copy cannot be created
    // there.
    const std::string bad = files_.file("none/copy.c");
    EXPECT_FALSE(handle.writeCopy(bad));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Cannot write to file [" + bad + "]."});
}

} // namespace
} // namespace znl
