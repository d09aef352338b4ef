// The Preprocess Settings dialog.
#include "viewer/settings/preprocess_settings_dialog.h"

#include "platform/core/file_types.h"
#include "platform/gui/dialog_frame.h"
#include "platform/gui/file_dialogs.h"
#include "platform/gui/qt_text.h"
#include "predefines/predefines.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace znl {

// Carries the preprocessing settings from the profile to a dialog and back. A plain settings
// structure is filled from the profile, edited by the dialog and written back by a separate call,
// so the dialog itself sets nothing through the Profile object. The compiler system is the
// exception to this path: it is shown and set through the predefines library under the profile's
// name, outside the structure.
PreprocessSettings PreprocessSettings::fromProfile(const Profile& profile, bool showComplete) {
    // The values are matched to the fields by position. Several neighbours share a type, so
    // swapping, say, the defines and the undefines would still compile; keep this list in the
    // order of the declaration.
    return {showComplete,
            profile.processIncludedFiles(),
            profile.processSystemIncludedFiles(),
            profile.preincludeFile(),
            profile.doPreincludeFile(),
            profile.includeDirectories(),
            profile.userDefines(),
            profile.userUndefines(),
            profile.installedCompiler(),
            profile.useCompileCommands()};
}

// Leaves showComplete out, which the caller has to store itself. Each setter runs even when an
// earlier one has failed, because &= does not stop early; the failures are gathered into a single
// report at the end.
bool PreprocessSettings::writeTo(Profile& profile, QWidget* owner) const {
    bool allWritten = profile.setProcessIncludedFiles(processIncludedFiles);
    allWritten &= profile.setProcessSystemIncludedFiles(processSystemIncludedFiles);
    allWritten &= profile.setPreincludeFile(preincludeFile);
    allWritten &= profile.setDoPreincludeFile(doPreincludeFile);
    allWritten &= profile.setIncludeDirectories(includeDirectories);
    allWritten &= profile.setUserDefines(userDefines);
    allWritten &= profile.setUserUndefines(userUndefines);
    allWritten &= profile.setInstalledCompiler(installedCompiler);
    allWritten &= profile.setUseCompileCommands(useCompileCommands);
    return reportProfileWrite(allWritten, profile.profileName(), owner);
}

namespace {

// Edits a copy held in the controls and in preincludeFile_; settings_ changes only in accept(),
// after the text checks have passed.
class PreprocessSettingsDialog : public DialogFrame {
public:
    PreprocessSettingsDialog(QWidget* owner, const Profile& profile, PreprocessSettings& settings)
        : DialogFrame(owner, "preprocesssetdialog", "Preprocess Settings", 282, 252),
          profileName_(profile.profileName()),
          settings_(settings),
          preincludeFile_(settings.preincludeFile) {
        showComplete_ = addCheckBox("600", "Show &Complete File", dialogRect(8, 6, 130, 12), settings.showComplete);
        processIncluded_ = addCheckBox("601", "Process Included &Files", dialogRect(8, 20, 130, 12),
                                       settings.processIncludedFiles);
        processSystem_ = addCheckBox("602", "Process S&ystem Include Files", dialogRect(8, 34, 130, 12),
                                     settings.processSystemIncludedFiles);
        QPushButton* pick = addButton("604", "&Set Preinclude File...", dialogRect(154, 6, 120, 14));
        doPreinclude_ =
            addCheckBox("603", "&Preinclude File:", dialogRect(8, 52, 74, 12), settings.doPreincludeFile);
        // A label and not an edit: the file name changes only through the Set Preinclude File
        // button.
        preincludeText_ = addLabel("605", preincludeFile_, dialogRect(84, 54, 190, 10));
        QPushButton* compiler = addButton("609", "S&et Compiler Specific Settings...", dialogRect(8, 68, 130, 14));
        addLabel(nullptr, "Compiler:", dialogRect(146, 71, 36, 10));
        systemName_ = addLabel("610", "", dialogRect(184, 71, 90, 10));

        addGroup("&Defines", dialogRect(8, 88, 266, 30));
        defines_ = addEdit("607", dialogRect(14, 100, 254, 12), settings.userDefines, Profile::kDefinesLimit);
        addGroup("&Undefines", dialogRect(8, 120, 266, 30));
        undefines_ = addEdit("608", dialogRect(14, 132, 254, 12), settings.userUndefines, Profile::kDefinesLimit);
        addGroup("&Include Directories", dialogRect(8, 152, 266, 30));
        includes_ =
            addEdit("606", dialogRect(14, 164, 254, 12), settings.includeDirectories, Profile::kPathLimit);
        addGroup("Installed Co&mpiler (empty: the compiler system above)", dialogRect(8, 184, 266, 44));
        compiler_ = addEdit("611", dialogRect(14, 196, 254, 12), settings.installedCompiler, Profile::kDefinesLimit);
        compiler_->setPlaceholderText(QStringLiteral("cc, or clang++ -std=c++20"));
        // Beside the compiler: an entry of the database names the compiler and its flags too.
        compileCommands_ = addCheckBox("612", "Use compile_comma&nds.json of the file's project",
                                       dialogRect(14, 212, 254, 12), settings.useCompileCommands);
        compileCommands_->setToolTip(QStringLiteral(
            "A compile_commands.json beside the file, in a directory above it, or in a build directory of one of "
            "them: the file's entry gives the compiler, its defines and its include directories"));
        addOkCancel(80, 152, 234);

        showSystemName();
        enablePreincludeText();
        connect(doPreinclude_, &QCheckBox::toggled, this, [this] { enablePreincludeText(); });
        connect(pick, &QPushButton::clicked, this, [this] { pickPreincludeFile(); });
        connect(compiler, &QPushButton::clicked, this, [this] {
            // This takes effect through the library and not through settings_, so Cancel in this
            // dialog does not take it back. The name is read again afterwards to show the system
            // now in force.
            ZNLSETSYSTEMDATA(profileName_.c_str(), this);
            showSystemName();
        });
    }

    void accept() override {
        // All four texts are checked before anything is stored. The first one that does not fit
        // keeps the dialog open, with settings_ unchanged.
        for (QLineEdit* edit : {defines_, undefines_, includes_, compiler_})
            if (!fitsItsLimit(*edit))
                return;
        // Filled by position as in fromProfile(): the include directories come before the defines
        // here, although the edits stand in another order on screen.
        settings_ = {showComplete_->isChecked(), processIncluded_->isChecked(), processSystem_->isChecked(),
                     preincludeFile_,           doPreinclude_->isChecked(),    editText(*includes_),
                     editText(*defines_),       editText(*undefines_),         editText(*compiler_),
                     compileCommands_->isChecked()};
        DialogFrame::accept();
    }

private:
    // The text keeps the file while it is grayed: unchecking only leaves it out of the runs.
    void enablePreincludeText() { preincludeText_->setEnabled(doPreinclude_->isChecked()); }

    void pickPreincludeFile() {
        // The file dialog works on a copy that starts as the present file, so cancelling it leaves
        // preincludeFile_ and the label alone. Choosing a file does not tick the Preinclude File
        // box either.
        std::string chosen = preincludeFile_;
        if (!askOpenFile(this, chosen, Profile::kPathLimit, headerFilterList(), false))
            return;
        preincludeFile_ = std::move(chosen);
        preincludeText_->setText(toQString(preincludeFile_));
    }

    // Shows an empty label when the library returns no name. The name is released after the label
    // has been set, because the pointer is read until then.
    void showSystemName() {
        const char* name = ZNLCREATESYSTEMNAME(profileName_.c_str());
        systemName_->setText(name ? toQString(name) : QString());
        ZNLFREESYSTEMNAME();
    }

    // A copy, since the button's handler and showSystemName() need the name after the constructor
    // has returned, and the dialog keeps no reference to the profile.
    const std::string profileName_;
    PreprocessSettings& settings_;
    std::string preincludeFile_;
    QCheckBox* showComplete_;
    QCheckBox* processIncluded_;
    QCheckBox* processSystem_;
    QCheckBox* doPreinclude_;
    QCheckBox* compileCommands_;
    QLabel* preincludeText_;
    QLabel* systemName_;
    QLineEdit* defines_;
    QLineEdit* undefines_;
    QLineEdit* includes_;
    QLineEdit* compiler_;
};

} // namespace

bool runPreprocessSettings(QWidget* owner, const Profile& profile, PreprocessSettings& settings) {
    PreprocessSettingsDialog dialog(owner, profile, settings);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace znl
