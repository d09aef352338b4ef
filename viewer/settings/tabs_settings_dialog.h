// "tabssetdialog": the Tabs Settings dialog, the tab size of loaded text and of tab conversion.
#pragma once

#include "settings/profile.h"

class QWidget;

namespace znl {

inline constexpr const char* kTabSizeRangeQuestion = "Tab size must be between 1 and %d. Re-enter?";

struct TabsSettings {
    int tabSize = 8;
    int newTabSize = 8;
    bool showTabs = true;

    static TabsSettings fromProfile(const Profile& profile);
    /// Writes `TabSize`, `NewTabSize` and `ShowTabs`; false, after the error box over `owner`,
    /// when the file could not be written.
    [[nodiscard]] bool writeTo(Profile& profile, QWidget* owner) const;
};

/// Shows the modal dialog over `owner`; OK hands the values back in `settings` (each size from 1
/// to 20), Cancel leaves them. True for OK.
bool runTabsSettings(QWidget* owner, TabsSettings& settings);

} // namespace znl
