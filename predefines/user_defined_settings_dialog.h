// "UserDefinedSettingsDialog": the define string of the "<user defined>" system.
#pragma once

#include "platform/gui/dialog_frame.h"
#include "predefines/compiler_settings.h"

class QLineEdit;

namespace znl::predefines {

class UserDefinedSettingsDialog : public DialogFrame {
public:
    UserDefinedSettingsDialog(const CompilerSettings& settings, QWidget* parent);

    /// OK: writes the edit's text as "UserDefines".
    void accept() override;

private:
    const CompilerSettings& settings_;
    QLineEdit* edit_;
};

} // namespace znl::predefines
