// "MSVCSettingsDialog": the Visual C++ make file and whether its debug or release flags count.
#pragma once

#include "predefines/compiler_settings.h"
#include "predefines/project_file_dialog.h"

class QRadioButton;

namespace znl::predefines {

class VisualCppSettingsDialog : public ProjectFileDialog {
public:
    VisualCppSettingsDialog(const CompilerSettings& settings, QWidget* parent);

    /// OK: writes the shown path as "MSVCMakeFile" and "T" (debug) or "F" as "MSVCDebugVersion".
    void accept() override;

private:
    QRadioButton* addRadio(const char* number, const char* text, const QRect& rect);

    const CompilerSettings& settings_;
    QRadioButton* debug_;
};

} // namespace znl::predefines
