// The command table and the layout of the menu bar.
#include "viewer/shell/commands.h"

#include <algorithm>
#include <array>

namespace znl {

namespace {

using enum CommandScope;
using namespace command;

// Rows stand in increasing number order, not menu order, because findCommand searches them by
// halving; a new command goes where its enum value falls. The key after "\t" in the menu text and
// the shortcut field are separate, so changing a key means editing both. Copy and Exit name a key
// in their text but have a null shortcut. For Copy, DocumentWindow::keyPressEvent handles Ctrl+Ins
// itself. Texts holding %s or %u are patterns: the text-pane menu passes a finished text for those
// commands instead of showing the row's own.
constexpr CommandInfo kCommands[] = {
    {Open, "&Open...\tCtrl+O", Frame, "Ctrl+O"},
    {Reopen, "&Reopen\tCtrl+R", Window, "Ctrl+R"},
    {Save, "&Save", Window, nullptr},
    {SaveAs, "Save &As...", Window, nullptr},
    {SaveCopy, "Sa&ve A Copy...", Window, nullptr},
    {Close, "&Close\tCtrl+X", Window, "Ctrl+X", "Ctrl+W"},
    {CloseAll, "C&lose All", Window, nullptr},
    {OpenInitFile, "Open &Init File...", Frame, nullptr},
    {Options, "Op&tions...", Frame, nullptr},
    {Print, "&Print", Window, nullptr},
    {PrinterSetup, "P&rinter Setup...", Frame, nullptr},
    {PageSetup, "Pa&ge Setup...", Frame, nullptr},
    {Exit, "E&xit\tAlt+F4", Frame, nullptr, "Ctrl+Q"},
    {Copy, "&Copy\tCtrl+Ins", Window, nullptr},
    {Duplicate, "D&uplicate", Window, nullptr},
    {SelectAll, "&Select All", Window, nullptr},
    {EditLine, "&Edit Line\tAlt+E", Window, "Alt+E"},
    {InsertLine, "&Insert Line\tAlt+I", Window, "Alt+I"},
    {AddLine, "&Add Line\tAlt+A", Window, "Alt+A"},
    {DeleteLine, "&Delete Line\tAlt+D", Window, "Alt+D"},
    {JoinLines, "&Join Lines\tAlt+J", Window, "Alt+J"},
    {Search, "&Search...\tCtrl+S", Frame, "Ctrl+S", "Ctrl+F"},
    {SearchFromTop, "Search From &Top\tF2", Frame, "F2"},
    {SearchForward, "Search &Forward\tF3", Frame, "F3"},
    {SearchBackward, "Search &Backward\tF4", Frame, "F4"},
    {GoTo, "&Go To...\tCtrl+G", Frame, "Ctrl+G"},
    {Grep, "G&rep...", Frame, nullptr},
    {Replace, "Re&place...", Frame, nullptr},
    {GoToLine1, "Go To Line &1", Window, nullptr, "Ctrl+Home"},
    {GoToLineN, "Go To Line &n", Window, nullptr, "Ctrl+End"},
    {GoToBlockStart, "Go To Block St&art", Window, nullptr},
    {GoToBlockEnd, "Go To Block En&d", Window, nullptr},
    {GoToCurrentLine, "Go To &Current Line", Window, nullptr},
    {SearchWord, "Search %s", Frame, nullptr},
    {Convert, "&Convert", Window, nullptr},
    {TabsSettings, "&Tabs Settings...", Frame, nullptr},
    {Preprocess, "&Preprocess\tCtrl+P", Window, "Ctrl+P"},
    {CancelPreprocess, "Ca&ncel Preprocess\tCtrl+C", Frame, "Ctrl+C"},
    {BringProcessToForeground, "Bring Process To F&G", Frame, nullptr},
    {BrowseSymbols, "&Browse Symbols...", Window, nullptr},
    {PreprocessSettings, "P&reprocess Settings...", Frame, nullptr},
    {FreeSymbolList, "&Free Symbol List", Window, nullptr},
    {FreePreprocessInfo, "Free Preprocess &Info", Window, nullptr},
    {SetDirectory, "Set &Directory...", Frame, nullptr},
    {LookupSymbol, "Lookup %s At Line %u", Window, nullptr},
    {DiveInto, "Dive Into %s", Frame, nullptr},
    {WhyLine, "Why Is Line %u Hidden...", Window, nullptr},
    {Files, "&Files...", Window, nullptr},
    {FileListBar, "File &List", Frame, nullptr},
    {ToolBar, "&Tool", Frame, nullptr},
    {SearchBar, "&Search", Frame, nullptr},
    {LineNumberings, "L&ine Numberings", Frame, nullptr},
    {BlockNestings, "&Block Nestings", Frame, nullptr},
    {HighlightComments, "&Highlight Comments", Frame, nullptr},
    {ShowTabs, "S&how Tabs", Frame, nullptr},
    {ShowComplete, "Show &Complete", Frame, nullptr},
    {TextFont, "Text F&ont", Window, nullptr},
    {TextColors, "Text C&olors", Window, nullptr},
    {NewWindow, "&New Window", Frame, nullptr},
    {Cascade, "&Cascade", Frame, nullptr},
    {TileHorizontal, "Tile &Horizontal", Frame, nullptr},
    {TileVertical, "Tile &Vertical", Frame, nullptr},
    {ArrangeIcons, "Arrange &Icons", Frame, nullptr},
    {CloseAllWindows, "Close &All", Frame, nullptr},
    {Contents, "&Contents\tF1", Frame, "F1"},
    {Overview, "&Overview", Frame, nullptr},
    {RegularExpressionHelp, "&Regular Expression", Frame, nullptr},
    {About, "&About...", Frame, nullptr},
};

// The popup lists hold command numbers in display order, independent of the table's order. The
// recent files 113-117 are absent here, since they have no fixed text to look up.
constexpr int kFile[] = {Open, Reopen, Save, SaveAs, SaveCopy, Close, 0, CloseAll, 0, OpenInitFile, 0,
                         Print, PrinterSetup, PageSetup, 0, Options, 0, Exit};
constexpr int kEdit[] = {Copy, 0, SelectAll, 0, Duplicate, 0, EditLine, InsertLine, AddLine, DeleteLine, JoinLines};
// SearchWord is left out, because its text needs the word at the caret; addTextPaneItems offers it
// instead.
constexpr int kSearch[] = {Search, SearchFromTop, SearchForward, SearchBackward, 0, Grep, 0, Replace, 0,
                           GoTo, GoToCurrentLine, GoToLine1, GoToLineN, GoToBlockStart, GoToBlockEnd};
// LookupSymbol, DiveInto and WhyLine are missing here for the same reason: their texts depend on
// the caret's line or on a symbol, so they are built when the text-pane menu opens.
constexpr int kProcessing[] = {Preprocess, 0, BringProcessToForeground, CancelPreprocess, 0, BrowseSymbols,
                               FreeSymbolList, FreePreprocessInfo, 0, SetDirectory, PreprocessSettings, 0, 0,
                               Convert, 0, TabsSettings};
constexpr int kView[] = {Files, 0, FileListBar, LineNumberings, BlockNestings, 0, HighlightComments, 0,
                         ShowTabs, ShowComplete, 0, ToolBar, SearchBar, 0, TextFont, TextColors};
constexpr int kWindow[] = {NewWindow, Cascade, TileHorizontal, TileVertical, ArrangeIcons, 0, CloseAllWindows};
constexpr int kHelp[] = {Contents, Overview, RegularExpressionHelp, 0, About};

// Positions matter: kFilePopup (0) and kWindowPopup (5) in commands.h index this array, so a popup
// inserted before "&Window" shifts it to 6 and that constant must follow. The spans refer to the
// arrays above, which have static storage, so they stay valid for the whole run.
constexpr MenuPopup kMenu[] = {
    {"&File", kFile}, {"&Edit", kEdit}, {"&Search", kSearch}, {"&Processing", kProcessing},
    {"&View", kView}, {"&Window", kWindow}, {"&Help", kHelp},
};

// Stops the build when a row is out of order, which would otherwise make findCommand miss commands
// that exist. Equal neighbours pass the check, and the search then yields the first of them.
static_assert(std::ranges::is_sorted(kCommands, {}, &CommandInfo::number));

} // namespace

std::span<const CommandInfo> commandTable() { return kCommands; }

const CommandInfo* findCommand(int number) {
    // Finds the first row whose number is not below the one asked for, which need not be an exact
    // match.
    const auto* found = std::ranges::lower_bound(kCommands, number, {}, &CommandInfo::number);
    // The end test must come before the row is read. Asking for 113 lands on Copy (130), which
    // differs, so the result is null; asking for 250 runs past About (243) to the end and gives
    // null too.
    return found != std::end(kCommands) && found->number == number ? found : nullptr;
}

std::span<const MenuPopup> mainMenu() { return kMenu; }

} // namespace znl
