// The file list dialog "Select File": the files of a document window, sorted by name.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace znl {

inline constexpr const char* kFileListDialogName = "Zanola::FileListBox";

/// Lets the user pick one of `names` (file 1 first); the chosen file's 1-based number, or 0 when
/// cancelled.
int chooseFile(QWidget* parent, const std::vector<std::string>& names);

} // namespace znl
