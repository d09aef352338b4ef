// Switching the profile file: the file dialog, the questions, saving the frame before, copying.
#include "viewer/settings/profile_switch_dialog.h"

#include "platform/gui/file_dialogs.h"
#include "tests/support/gui/file_dialog_actions.h"
#include "tests/viewer_settings/settings_dialog_fixture.h"

#include <QDir>
#include <QFileDialog>

#include <filesystem>

namespace znl::testing {
namespace {

// Checks how switchProfileFile moves a profile to another file, either picked in a file dialog
// when no path is passed or given by the caller. The calls are modal, so a test queues its dialog
// action on driver and its answer on ui before it calls run(). The save callback that run() passes
// counts itself in saves and stores 77 as screen X, a mark that shows whether the state was saved
// and whether that came before the copy.
class ProfileSwitchDialog : public SettingsDialogTest {
protected:
    ProfileSwitchDialog() {
        std::filesystem::create_directories(home);
        EXPECT_TRUE(profile.writeSignature());
        // Cleared after the set-up, so that a flag found set later comes from the call under test.
        profile.clearRecentChanged();
    }

    bool run(std::optional<std::string> path) {
        return switchProfileFile(nullptr, profile, std::move(path), home, [this] {
            ++saves;
            EXPECT_TRUE(profile.setScreenX(77)); // the frame's state goes into the old file
        });
    }

    const std::string home = dir.file("home");
    int saves = 0;
};

TEST_F(ProfileSwitchDialog, ChoosingAMissingFileAsksAndCreatesItAsACopyAfterTheFrameSaved) {
    const std::string created = home + "/mine.znl";
    driver.then([&](QWidget& modal) {
        QFileDialog& dialog = fileDialog(modal, kOpenDialogName);
        EXPECT_EQ(dialog.windowTitle(), "Open Init File");
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath().toStdString(), home) << "starts in the home directory";
        EXPECT_EQ(dialog.nameFilters(),
                  (QStringList{"Zanola Ini Files (*.znl) (*.znl)", "Windows Ini Files (*.ini) (*.ini)"}));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
        typeFileName(dialog, "mine.znl");
        // QFileDialog makes accept() protected while QDialog has it public; the cast reaches the
        // same virtual method.
        static_cast<QDialog&>(dialog).accept();
    });
    ui.answerYes();
    ASSERT_TRUE(run(std::nullopt));
    EXPECT_EQ(takeTexts(), std::vector<std::string>{"Question: File " + created + " does not exist.\nWant to create it?"});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(profile.profilePath(), created);
    // Only the save callback writes 77, and it writes to the old file, so the value can be in the
    // new one only if the copy came after the save.
    EXPECT_EQ(profile.screenX(), 77) << "copied with the frame's state";
    EXPECT_TRUE(Profile::hasSignature(created));
    EXPECT_FALSE(profile.isFirstRun());
    EXPECT_TRUE(profile.recentChanged());

    // The next choice starts at the file now in use.
    driver.then([&](QWidget& modal) {
        QFileDialog& dialog = fileDialog(modal, kOpenDialogName);
        EXPECT_EQ(dialog.selectedFiles().value(0).toStdString(), created);
        dialog.reject();
    });
    EXPECT_FALSE(run(std::nullopt));
}

TEST_F(ProfileSwitchDialog, CancelAndNoLeaveTheFileInUseButTheRecentListIsRebuilt) {
    driver.then(rejectFileDialog(kOpenDialogName));
    EXPECT_FALSE(run(std::nullopt));
    EXPECT_TRUE(profile.recentChanged());
    // Cleared again, so the refused question below has to set the flag itself.
    profile.clearRecentChanged();

    const std::string unsigned_ = dir.write("other.ini", "[X]\nY=1\n");
    ui.answerNo();
    EXPECT_FALSE(run(unsigned_));
    EXPECT_EQ(takeTexts(),
              std::vector<std::string>{"Question: Signature not found in " + unsigned_ + ".\nWant to open it anyway?"});
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(profile.profilePath(), std::nullopt);
    EXPECT_EQ(TempDir::read(unsigned_), "[X]\nY=1\n");
    EXPECT_TRUE(profile.recentChanged());

    ui.answerYes();
    EXPECT_TRUE(run(unsigned_));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(profile.profilePath(), unsigned_);
    EXPECT_TRUE(Profile::hasSignature(unsigned_));
    EXPECT_EQ(stored("X", "Y"), "1") << "the file's own keys stay";
}

} // namespace
} // namespace znl::testing
