// The User Defined Settings dialog.
#include "predefines/user_defined_settings_dialog.h"

#include "predefines/define_string_builder.h"

#include <QLineEdit>

namespace znl::predefines {

// Loads the user's define string into a line edit and writes it back on OK; `settings_` is a
// reference, so the caller's object must outlive the dialog.
UserDefinedSettingsDialog::UserDefinedSettingsDialog(const CompilerSettings& settings, QWidget* parent)
    : DialogFrame(parent, "UserDefinedSettingsDialog", "User Defined Settings", 331, 87),
      settings_(settings) {
    addGroup("Defines:", dialogRect(8, 6, 315, 40));
    edit_ = addEdit("100", dialogRect(16, 22, 299, 12), settings.userDefines(), kMaxDefineString + 1);
    addOkCancel(100, 181, 62);
}

void UserDefinedSettingsDialog::accept() {
    // A failed write skips the base accept(), which keeps the typed text on screen.
    if (written(settings_.setUserDefines(editText(*edit_)), settings_.profile()))
        DialogFrame::accept();
}

} // namespace znl::predefines
