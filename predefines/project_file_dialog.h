// The frame of the settings dialogs that name a project file: a shaded group showing the file's
// path (text 100) and "&Set..." (button 101), which chooses another with the file-open dialog.
#pragma once

#include "platform/gui/dialog_frame.h"

#include <string>

class QLabel;

namespace znl::predefines {

/// The file a dialog asks for: `filterList` in the NUL-separated form of platform/core/file_types.h.
struct ProjectFileKind {
    const char* groupTitle;
    const char* filterList;
    const char* pickerTitle;
};

class ProjectFileDialog : public DialogFrame {
protected:
    ProjectFileDialog(QWidget* parent, const char* objectName, const char* caption, int width, int height,
                      const ProjectFileKind& kind, std::string path);

    /// The path shown, exactly as stored or chosen: paths keep their case.
    const std::string& path() const { return path_; }

private:
    void pick();

    ProjectFileKind kind_;
    std::string path_;
    QLabel* text_;
};

} // namespace znl::predefines
