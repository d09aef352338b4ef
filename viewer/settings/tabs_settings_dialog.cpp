// The Tabs Settings dialog.
#include "viewer/settings/tabs_settings_dialog.h"

#include "platform/core/message_boxes.h"
#include "platform/gui/dialog_frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <optional>
#include <string>

namespace znl {

// Moves the two tab sizes and the show-tabs flag between the profile and a dialog. The dialog
// edits the values as text, and accepts them into the caller's structure only when both sizes are
// in range. Writing them to the profile is a separate step, left to the caller.
TabsSettings TabsSettings::fromProfile(const Profile& profile) {
    return {profile.tabSize(), profile.newTabSize(), profile.showTabs()};
}

// Tries all three setters even if one fails, then makes one report for them together.
bool TabsSettings::writeTo(Profile& profile, QWidget* owner) const {
    bool allWritten = profile.setTabSize(tabSize);
    allWritten &= profile.setNewTabSize(newTabSize);
    allWritten &= profile.setShowTabs(showTabs);
    return reportProfileWrite(allWritten, profile.profileName(), owner);
}

namespace {

/// "65535" is the longest 16-bit unsigned number.
constexpr int kSizeLength = 5;

class TabsSettingsDialog : public DialogFrame {
public:
    TabsSettingsDialog(QWidget* owner, TabsSettings& settings)
        : DialogFrame(owner, "tabssetdialog", "Tabs Settings", 150, 84), settings_(settings) {
        showTabs_ = addCheckBox("302", "&Show Tabs", dialogRect(10, 8, 80, 12), settings.showTabs);
        tabSize_ = addEdit("300", dialogRect(90, 24, 40, 12), std::to_string(settings.tabSize), kSizeLength + 1);
        addLabel(nullptr, "&Tab Size:", dialogRect(10, 26, 70, 10))->setBuddy(tabSize_);
        newTabSize_ =
            addEdit("301", dialogRect(90, 42, 40, 12), std::to_string(settings.newTabSize), kSizeLength + 1);
        addLabel(nullptr, "&New Tab Size:", dialogRect(10, 44, 70, 10))->setBuddy(newTabSize_);
        addOkCancel(18, 82, 64);
    }

    void accept() override {
        int sizes[2] = {};
        QLineEdit* const edits[2] = {tabSize_, newTabSize_};
        // Checks the tab size first, then the new tab size, and stops at the first that is no
        // number or out of range. With 8 and 99 typed, 8 goes into sizes[0] and 99 raises the
        // question. Yes returns to that edit; No closes the dialog as Cancel does.
        for (int i = 0; i < 2; ++i) {
            const std::optional<int> size = unsignedNumber(*edits[i]);
            if (!size || *size < Profile::kMinTabSize || *size > Profile::kMaxTabSize) {
                if (askYesNo(format(kTabSizeRangeQuestion, Profile::kMaxTabSize), this))
                    selectForCorrection(*edits[i]);
                else
                    reject();
                return;
            }
            sizes[i] = *size;
        }
        // Reached only when both sizes have passed, so the caller does not see one new size beside
        // an old one.
        settings_ = {sizes[0], sizes[1], showTabs_->isChecked()};
        DialogFrame::accept();
    }

private:
    TabsSettings& settings_;
    QCheckBox* showTabs_;
    QLineEdit* tabSize_;
    QLineEdit* newTabSize_;
};

} // namespace

bool runTabsSettings(QWidget* owner, TabsSettings& settings) {
    TabsSettingsDialog dialog(owner, settings);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace znl
