// The viewer's command vocabulary: every command number with its menu text and who handles it.
#pragma once

#include <cstdint>
#include <span>

namespace znl {

namespace command {
enum : int {
    Open = 100, Reopen, Save, SaveAs, SaveCopy, Close, CloseAll, OpenInitFile, Options, Print,
    PrinterSetup, PageSetup, Exit, RecentFirst, RecentLast = RecentFirst + 4,
    Copy = 130, Duplicate, SelectAll, EditLine, InsertLine, AddLine, DeleteLine, JoinLines,
    Search = 140, SearchFromTop, SearchForward, SearchBackward, GoTo, Grep, Replace, GoToLine1,
    GoToLineN, GoToBlockStart, GoToBlockEnd, GoToCurrentLine, SearchWord,
    Convert = 160, TabsSettings,
    Preprocess = 181, CancelPreprocess, BringProcessToForeground, BrowseSymbols, PreprocessSettings,
    FreeSymbolList, FreePreprocessInfo, SetDirectory, LookupSymbol, DiveInto, WhyLine,
    Files = 200, FileListBar, ToolBar, SearchBar, LineNumberings, BlockNestings, HighlightComments,
    ShowTabs, ShowComplete, TextFont, TextColors,
    NewWindow = 220, Cascade, TileHorizontal, TileVertical, ArrangeIcons, CloseAllWindows,
    Contents = 240, Overview, RegularExpressionHelp, About,
};
} // namespace command

/// Who carries a command out: the active document window, or the frame. A window command without
/// an active document window does nothing.
enum class CommandScope { Window, Frame };

struct CommandInfo {
    int number;
    const char* menuText; ///< as the menu shows it; "\t" leads the key text
    CommandScope scope;
    const char* shortcut; ///< a `QKeySequence` text, or null
    /// Keys people's fingers know from other programs, beside the classic one ("; " between
    /// them), or null.
    const char* moreShortcuts = nullptr;
};

/// Every command of the menus and context menus, by increasing number (the recent files 113-117
/// carry their path as text and are not listed).
std::span<const CommandInfo> commandTable();
/// The entry of `number`, or null.
const CommandInfo* findCommand(int number);

/// The menu bar's popups in order; 0 stands for a separator.
struct MenuPopup {
    const char* title;
    std::span<const int> items;
};
std::span<const MenuPopup> mainMenu();
inline constexpr int kFilePopup = 0;
inline constexpr int kWindowPopup = 5;

} // namespace znl
