// The User Defined Settings dialog.
#include "predefines/user_defined_settings_dialog.h"

#include "platform/gui/qt_text.h"
#include "predefines/define_string.h"

#include <QLineEdit>

#include <algorithm>

namespace znl::predefines {

UserDefinedSettingsDialog::UserDefinedSettingsDialog(const CompilerSettings& settings, QWidget* parent)
    : DialogFrame(parent, "UserDefinedSettingsDialog", "User Defined Settings", 331, 87),
      settings_(settings),
      stored_(settings.userDefines()),
      storedShown_(toQString(stored_)) {
    addGroup("Defines:", dialogRect(8, 6, 315, 40));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("100"));
    edit_->setGeometry(dialogRect(16, 22, 299, 12));
    // A longer text that another program stored is shown whole, so that OK cannot cut it.
    edit_->setMaxLength(static_cast<int>(std::max<qsizetype>(kMaxDefineString, storedShown_.size())));
    edit_->setText(storedShown_);
    addOkCancel(100, 181, 62);
}

void UserDefinedSettingsDialog::accept() {
    // Bytes that are no text of the local encoding survive an OK that changed nothing.
    const QString shown = edit_->text();
    const std::string defines = shown == storedShown_ ? stored_ : fromQString(shown);
    if (written(settings_.setUserDefines(defines), settings_.profile()))
        DialogFrame::accept();
}

} // namespace znl::predefines
