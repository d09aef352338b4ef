// Choosing a project file through the platform's file-open dialog.
#include "predefines/project_file_dialog.h"

#include "platform/core/paths.h"
#include "platform/gui/file_dialogs.h"
#include "platform/gui/qt_text.h"

#include <QLabel>
#include <QPushButton>

namespace znl::predefines {

// Keeps one path in two places, the string that derived dialogs read through path() and the label
// that shows it; pick() changes both together. Nothing is stored here: a derived dialog such as
// the MSVC one writes path() to the settings in its own accept().
ProjectFileDialog::ProjectFileDialog(QWidget* parent, const char* objectName, const char* caption, int width,
                                     int height, const ProjectFileKind& kind, std::string path)
    : DialogFrame(parent, objectName, caption, width, height), kind_(kind), path_(std::move(path)) {
    addGroup(kind.groupTitle, dialogRect(8, 6, width - 16, 48));
    text_ = new QLabel(toQString(path_), this);
    text_->setObjectName(QStringLiteral("100"));
    text_->setTextFormat(Qt::PlainText); // a file name such as "<b>.cfg" is no markup
    text_->setGeometry(dialogRect(16, 20, width - 32, 10));
    QPushButton* set = addButton("101", "&Set...", dialogRect(16, 34, 50, 14));
    connect(set, &QPushButton::clicked, this, &ProjectFileDialog::pick);
}

void ProjectFileDialog::pick() {
    // The file dialog works on a copy, so a false return leaves path_ and the label as they were,
    // whatever happened to `chosen`.
    std::string chosen = path_;
    if (!askOpenFile(this, chosen, kMaxPath, kind_.filterList, true, kind_.pickerTitle))
        return;
    path_ = std::move(chosen);
    text_->setText(toQString(path_));
}

} // namespace znl::predefines
