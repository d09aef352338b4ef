// The rules that gray and check the menu items, from the facts of the moment.
#pragma once

namespace znl {

/// What the menu states depend on: the active document window (unless it is iconic), its current
/// file and that file's document.
struct MenuFacts {
    bool window = false;         ///< an active document window that is not iconic
    bool loaded = false;         ///< its current file's document has a text
    bool busy = false;           ///< that document is being preprocessed
    bool fileBusy = false;       ///< the current file itself runs the preprocessing pass
    bool hasLines = false;       ///< loaded with at least one line
    bool modified = false;
    bool run = false;            ///< a preprocessing run is active anywhere
    bool includedSymbols = false; ///< the symbol table is a copy made for an included document
    bool editingAllowed = false; ///< the view's copy of `AllowEdit`
    bool selection = false;
    bool symbolList = false;
    bool preprocessInfo = false;
    bool blockInfo = false;
    int windows = 0;             ///< document windows
    int windowFiles = 0;         ///< files of the active window

    // The view options as the check marks show them (profile defaults without a window).
    bool fileListBar = false;
    bool lineNumberings = false;
    bool blockNestings = false;
    bool highlightComments = false;
    bool showTabs = false;
    bool showComplete = false;
    bool toolBar = false;
    bool searchBar = false;
};

/// Whether the item of `command` is grayed by the rules, whoever handles it.
bool grayedByRule(int command, const MenuFacts& facts);
/// Whether the item of `command` carries a check mark (false for items that are not toggles).
bool checkedByRule(int command, const MenuFacts& facts);
/// Whether `command` is a toggle whose check mark the rules give.
bool isToggle(int command);

} // namespace znl
