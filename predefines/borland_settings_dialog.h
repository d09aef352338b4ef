// "BCSettingsDialog": the Borland configuration file of both Borland systems.
#pragma once

#include "predefines/compiler_settings.h"
#include "predefines/project_file_dialog.h"

namespace znl::predefines {

class BorlandSettingsDialog : public ProjectFileDialog {
public:
    BorlandSettingsDialog(const CompilerSettings& settings, QWidget* parent);

    /// OK: writes the shown path as "TCConfigurationFile".
    void accept() override;

private:
    const CompilerSettings& settings_;
};

} // namespace znl::predefines
