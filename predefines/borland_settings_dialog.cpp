// The BC Settings dialog.
#include "predefines/borland_settings_dialog.h"

namespace znl::predefines {

namespace {
// Lets the user choose the Borland configuration file, on top of a shared file dialog, and stores
// its path on OK.
constexpr ProjectFileKind kConfigurationFile{"TC Configuration File:", "TC Config. Files (*.cfg)\0*.cfg\0",
                                             "Choose TC Config. File"};
} // namespace

// The settings are kept by reference and must outlive the dialog.
BorlandSettingsDialog::BorlandSettingsDialog(const CompilerSettings& settings, QWidget* parent)
    : ProjectFileDialog(parent, "BCSettingsDialog", "BC Settings", 249, 89, kConfigurationFile,
                        settings.borlandConfigurationFile()),
      settings_(settings) {
    addOkCancel(60, 139, 64);
}

void BorlandSettingsDialog::accept() {
    // The dialog closes only after a successful write.
    if (written(settings_.setBorlandConfigurationFile(path()), settings_.profile()))
        ProjectFileDialog::accept();
}

} // namespace znl::predefines
