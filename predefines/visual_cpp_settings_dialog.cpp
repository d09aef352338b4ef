// The MSVC Settings dialog.
#include "predefines/visual_cpp_settings_dialog.h"

#include <QRadioButton>

namespace znl::predefines {

namespace {
// Lets the user name a make file and choose debug or release, both preset from the settings and
// stored on OK. The base class holds the path; the radio buttons decide which CFLAGS_ lines
// readVisualCppMakeFile() uses.
constexpr ProjectFileKind kMakeFile{"MSVC Make File:", "Make Files (*.mak)\0*.mak\0", "Choose MSVC Make File"};
} // namespace

VisualCppSettingsDialog::VisualCppSettingsDialog(const CompilerSettings& settings, QWidget* parent)
    : ProjectFileDialog(parent, "MSVCSettingsDialog", "MSVC Settings", 249, 110, kMakeFile,
                        settings.visualCppMakeFile()),
      settings_(settings) {
    debug_ = addRadio("102", "&Debug Version", dialogRect(16, 62, 100, 12));
    QRadioButton* release = addRadio("103", "&Release Version", dialogRect(130, 62, 100, 12));
    (settings.visualCppDebugVersion() ? debug_ : release)->setChecked(true);
    addOkCancel(60, 139, 86);
}

QRadioButton* VisualCppSettingsDialog::addRadio(const char* number, const char* text, const QRect& rect) {
    // Radio buttons with the same parent exclude each other, so accept() needs to ask only debug_.
    auto* radio = new QRadioButton(QString::fromLatin1(text), this);
    radio->setObjectName(QString::fromLatin1(number));
    radio->setGeometry(rect);
    return radio;
}

void VisualCppSettingsDialog::accept() {
    // The && stops at the first failure: if the path cannot be written, the version is not tried.
    const bool succeeded = settings_.setVisualCppMakeFile(path()) &&
                           settings_.setVisualCppDebugVersion(debug_->isChecked());
    if (written(succeeded, settings_.profile()))
        ProjectFileDialog::accept();
}

} // namespace znl::predefines
