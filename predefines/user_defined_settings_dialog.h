// "UserDefinedSettingsDialog": the define string of the "<user defined>" system.
#pragma once

#include "predefines/compiler_settings.h"
#include "predefines/dialog_frame.h"

#include <QString>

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
    std::string stored_;   ///< the bytes read from the profile
    QString storedShown_;  ///< how the edit first showed them
};

} // namespace znl::predefines
