// Grayed and checked menu items.
#include "viewer/shell/menu_states.h"

#include "viewer/shell/commands.h"

namespace znl {

using namespace command;

// True means grayed. The answer rests on the facts alone; `applyStates` asks for handlers only
// when this returns false.
bool grayedByRule(int number, const MenuFacts& f) {
    const bool editable = f.editingAllowed && !f.busy;
    switch (number) {
    case Reopen: return !f.loaded || f.busy;
    case Save: return !f.modified;
    case SaveAs:
    case SaveCopy:
    case CloseAll: return !f.loaded;
    // Close looks at `fileBusy`, while Reopen and Convert look at `busy`; the two facts are not
    // interchangeable.
    case Close: return !f.loaded || f.fileBusy;
    case Preprocess: return !f.loaded || f.run || f.includedSymbols;
    case CancelPreprocess:
    case BringProcessToForeground: return !f.run;
    case Convert: return !f.hasLines || f.busy;
    case Print:
    case SelectAll:
    case HighlightComments: return !f.hasLines;
    // Needs a second document window: grayed with one, available with two once a file is loaded.
    case Duplicate: return !f.loaded || f.windows < 2;
    case EditLine:
    case InsertLine:
    case DeleteLine:
    case JoinLines: return !(editable && f.hasLines);
    // Unlike the line commands above, this one needs no existing line: a loaded document without
    // lines still allows AddLine while EditLine is grayed.
    case AddLine: return !(editable && f.loaded);
    case Copy: return !f.selection;
    case BrowseSymbols:
    case FreeSymbolList:
    case LookupSymbol: return !f.symbolList;
    case FreePreprocessInfo: return !f.preprocessInfo;
    case Files: return f.windowFiles < 2;
    case Search:
    case SearchFromTop:
    case SearchForward:
    case SearchBackward:
    case GoTo:
    case Replace:
    case GoToLine1:
    case GoToLineN:
    case GoToCurrentLine:
    case SearchWord: return !f.hasLines;
    case GoToBlockStart:
    case GoToBlockEnd: return !f.blockInfo;
    case TextFont:
    case TextColors: return !f.window;
    case Cascade:
    case TileHorizontal:
    case TileVertical:
    case ArrangeIcons: return f.windows < 2;
    case CloseAllWindows: return f.windows == 0;
    // Unlisted numbers are not grayed by rule, which alone does not enable them: they still need a
    // handler or a place on the shell's list.
    default: return false;
    }
}

// Keep this list in step with `checkedByRule`: a number added only here would always show
// unchecked, since `applyStates` does not ask a toggle's handler for its mark.
bool isToggle(int number) {
    switch (number) {
    case FileListBar:
    case ToolBar:
    case SearchBar:
    case LineNumberings:
    case BlockNestings:
    case HighlightComments:
    case ShowTabs:
    case ShowComplete: return true;
    default: return false;
    }
}

// The tool bar's `setOption` callback also compares this with the wanted value and toggles only on
// a difference, so setting an option to its present value leaves it alone.
bool checkedByRule(int number, const MenuFacts& f) {
    switch (number) {
    case FileListBar: return f.fileListBar;
    case ToolBar: return f.toolBar;
    case SearchBar: return f.searchBar;
    case LineNumberings: return f.lineNumberings;
    case BlockNestings: return f.blockNestings;
    case HighlightComments: return f.highlightComments;
    case ShowTabs: return f.showTabs;
    case ShowComplete: return f.showComplete;
    default: return false;
    }
}

} // namespace znl
