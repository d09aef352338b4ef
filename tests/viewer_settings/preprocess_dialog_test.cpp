// The Preprocess dialog: the three flags in and out, the file name only shown.
#include "viewer/settings/preprocess_dialog.h"

#include "tests/viewer_settings/settings_dialog_fixture.h"

#include <QCheckBox>
#include <QLabel>

namespace znl::testing {
namespace {

// Scripts the modal dialog before it opens and then compares the options it hands back with what
// the profile held. The action is queued on the driver first, because the run call comes back only
// after the dialog has been closed. Values travel from the profile into PreprocessOptions, through
// the controls, and back to the profile by a separate write. Controls are looked up by number,
// where "1" ends the dialog with OK and "2" with Cancel.
class PreprocessDialog : public SettingsDialogTest {};

TEST_F(PreprocessDialog, ShowsTheOptionsAndOKHandsBackTheThreeFlagsWhichAreThenWritten) {
    // ProcessSystemIncludedFiles is not stored here, so the unchecked 623 below shows how a
    // missing key reads.
    store("PROCESS", "PreincludeFile", "/src/pre.h");
    store("PROCESS", "DoPreincludeFile", "T");
    store("PROCESS", "ProcessIncludedFiles", "T");
    driver.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "preprocessdialog");
        EXPECT_EQ(dialog.windowTitle(), "Preprocess");
        EXPECT_EQ(control<QCheckBox>(dialog, "622").text(), "Preinclude File:");
        EXPECT_EQ(control<QCheckBox>(dialog, "621").text(), "Process &Include Files");
        EXPECT_EQ(control<QCheckBox>(dialog, "623").text(), "Process &System Include Files");
        EXPECT_TRUE(control<QCheckBox>(dialog, "622").isChecked());
        EXPECT_TRUE(control<QCheckBox>(dialog, "621").isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, "623").isChecked());
        QLabel& file = control<QLabel>(dialog, "620");
        EXPECT_EQ(file.text(), "/src/pre.h");
        EXPECT_TRUE(file.isEnabled());
        // One click each turns on, on, off into off, off, on. The system flag moves against the
        // other two, so mixing it up with either of them would show.
        for (const char* number : {"622", "621", "623"})
            click(dialog, number);
        EXPECT_FALSE(file.isEnabled());
        click(dialog, "1");
    });
    PreprocessOptions options = PreprocessOptions::fromProfile(profile);
    ASSERT_TRUE(runPreprocess(nullptr, options));
    EXPECT_FALSE(options.doPreincludeFile);
    EXPECT_FALSE(options.processIncludedFiles);
    EXPECT_TRUE(options.processSystemIncludedFiles);
    EXPECT_EQ(options.preincludeFile, "/src/pre.h");

    // runPreprocess is given no profile, so the keys are compared after this write.
    ASSERT_TRUE(options.writeTo(profile));
    EXPECT_EQ(stored("PROCESS", "DoPreincludeFile"), "F");
    EXPECT_EQ(stored("PROCESS", "ProcessIncludedFiles"), "F");
    EXPECT_EQ(stored("PROCESS", "ProcessSystemIncludedFiles"), "T");
    EXPECT_EQ(stored("PROCESS", "PreincludeFile"), "/src/pre.h");
}

TEST_F(PreprocessDialog, CancelHandsNothingBack) {
    driver.then([](QWidget& dialog) {
        // The click makes the control differ from the default false; without it the last check
        // would hold even if Cancel copied the controls.
        click(dialog, "621");
        click(dialog, "2");
    });
    PreprocessOptions options;
    EXPECT_FALSE(runPreprocess(nullptr, options));
    EXPECT_FALSE(options.processIncludedFiles);
}

} // namespace
} // namespace znl::testing
