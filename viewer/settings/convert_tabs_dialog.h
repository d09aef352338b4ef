// "convertdialog": the Convert Tabs dialog, asked before the tabs of a document are converted.
#pragma once

class QWidget;

namespace znl {

struct ConvertTabs {
    int newTabSize = 8;        ///< from 1 to 20
    bool toNewTabSize = false; ///< tabs of the new size instead of spaces only
};

/// Shows the modal dialog over `owner`; OK hands the choice back in `choice`, Cancel leaves it.
/// True for OK.
bool runConvertTabs(QWidget* owner, ConvertTabs& choice);

} // namespace znl
