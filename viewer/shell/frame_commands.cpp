// The commands the frame carries out itself.
#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "platform/gui/file_dialogs.h"
#include "predefines/predefines.h"
#include "preprocess/background_control.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"
#include "settings/profile.h"
#include "settings/profile_write_report.h"
#include "viewer/bars/about_box.h"
#include "viewer/bars/tool_bar.h"
#include "viewer/search/search_bar.h"
#include "viewer/settings/profile_switch_dialog.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/main_frame.h"

#include <QMdiArea>

#include <cstring>
#include <unistd.h>

namespace znl {

// Carries out the commands that belong to the main frame: opening files, controlling a running
// preprocess, showing bars, arranging windows, and switching directory or profile. Each registered
// handler receives the frame the command came from. View options are passed to the active document
// window unless it is minimized, and otherwise change the profile defaults. Changes to settings
// are written to the profile at once and the outcome of the write is reported.
inline constexpr const char* kChangeDirectoryFailed = "Failed to change to directory: %s";

void MainFrame::installCommands(CommandRegistry& registry) {
    using namespace command;
    const auto add = [&registry](int number, void (*run)(MainFrame&)) {
        registry.add(number, {.run = [run](const CommandContext& context) {
                                  // A command whose context holds no MainFrame is ignored, because
                                  // the cast then gives null.
                                  if (auto* frame = qobject_cast<MainFrame*>(context.frame))
                                      run(*frame);
                              }});
    };
    // The empty path makes the open dialog appear.
    add(Open, [](MainFrame& frame) { frame.openDocument("", {}, true); });
    add(OpenInitFile, [](MainFrame& frame) { frame.switchProfile(nullptr); });
    add(Exit, [](MainFrame& frame) { frame.close(); });
    add(CancelPreprocess, [](MainFrame& frame) {
        // The runner may have no control object, in which case there is nothing to cancel.
        if (BackgroundControl* control = frame.runner_.control())
            control->cancelled = 1;
    });
    add(BringProcessToForeground, [](MainFrame& frame) {
        // A run already in the foreground is left alone. Otherwise modeChanged would flip a second
        // time and be back at its earlier value.
        if (BackgroundControl* control = frame.runner_.control(); control && !control->foreground) {
            control->foreground = 1;
            control->modeChanged = !control->modeChanged;
        }
    });
    add(SetDirectory, [](MainFrame& frame) { frame.setDirectory(); });
    add(command::FileListBar, [](MainFrame& frame) { frame.toggleViewOption(command::FileListBar); });
    add(LineNumberings, [](MainFrame& frame) { frame.toggleViewOption(LineNumberings); });
    add(BlockNestings, [](MainFrame& frame) { frame.toggleViewOption(BlockNestings); });
    add(HighlightComments, [](MainFrame& frame) { frame.toggleViewOption(HighlightComments); });
    add(ShowTabs, [](MainFrame& frame) { frame.toggleViewOption(ShowTabs); });
    add(ShowComplete, [](MainFrame& frame) { frame.toggleViewOption(ShowComplete); });
    // The toggle works from the frame's own flag rather than the widget's visibility, which is
    // also false while the frame itself is hidden.
    add(command::ToolBar, [](MainFrame& frame) { frame.setToolBarShown(!frame.toolBarShown_); });
    add(command::SearchBar, [](MainFrame& frame) { frame.setSearchBarShown(!frame.searchBarShown_); });
    add(NewWindow, [](MainFrame& frame) { frame.newDocumentWindow(); });
    add(Cascade, [](MainFrame& frame) { frame.client_->cascadeSubWindows(); });
    add(TileHorizontal, [](MainFrame& frame) { frame.tileHorizontally(); });
    add(TileVertical, [](MainFrame& frame) { frame.client_->tileSubWindows(); });
    add(ArrangeIcons, [](MainFrame& frame) { frame.arrangeIcons(); });
    add(CloseAllWindows, [](MainFrame& frame) {
        // Every window is asked, also after one refused; then those that agreed close.
        std::vector<DocumentWindow*> agreed;
        for (DocumentWindow* window : frame.documentWindows())
            if (window->mayClose())
                agreed.push_back(window);
        // Closing is kept out of the asking loop, so that no window goes away while others are
        // still being asked.
        for (DocumentWindow* window : agreed)
            window->close();
    });
    add(About, [](MainFrame& frame) { frame.showAbout(); });
    add(DiveInto, [](MainFrame& frame) {
        if (frame.active_ && frame.diveTarget_) {
            // This reference keeps the symbol alive after the frame's own is cleared on the next
            // line. Clearing first also means the target is used once, even if the dive leads
            // nowhere.
            const SymbolRef target = frame.diveTarget_;
            frame.setDiveTarget(nullptr);
            frame.active_->diveInto(*target);
        }
    });
}

// The frame shares ownership of the symbol, so the target stays valid until it is replaced; null
// clears it.
void MainFrame::setDiveTarget(SYMBOL* symbol) { diveTarget_ = SymbolRef::share(symbol); }

SYMBOL* symbolDefinedAt(const SYMBOL_TABLE& table, std::uint32_t line) {
    SYMBOL_TABLE::Iterator entries;
    while (SYMBOL* symbol = table.next(entries))
        if (symbol->definedAt.isSet() && symbol->definedAt.line != 0 && symbol->name && *symbol->name &&
            std::strcmp(symbol->name, kIncludeMarkerName) != 0 &&
            table.topLevelLine(symbol->definedAt, PositionKind::Definition) == line)
            return symbol;
    return nullptr;
}

void MainFrame::toggleViewOption(int number) {
    using namespace command;
    // A minimized window shows no view to change, so the command then applies to the defaults, as
    // if no window were active.
    if (active_ && !active_->isMinimized()) {
        active_->toggleViewOption(number);
        markMenusStale();
        return;
    }
    Profile& settings = profile();
    // Starts as true so that a number without a case below is not reported as a failed write.
    bool written = true;
    switch (number) {
    case command::FileListBar: written = settings.setShowFileListBar(!settings.showFileListBar()); break;
    case LineNumberings: written = settings.setShowLineNumberings(!settings.showLineNumberings()); break;
    case BlockNestings: written = settings.setShowBlockNestings(!settings.showBlockNestings()); break;
    case ShowTabs: written = settings.setShowTabs(!settings.showTabs()); break;
    case ShowComplete: written = settings.setShowComplete(!settings.showComplete()); break;
    default: break; // Highlight Comments has no default to change
    }
    reportProfileWrite(written, settings, this);
    markMenusStale();
}

void MainFrame::setToolBarShown(bool shown) {
    // The flag, the widget and the profile are updated together; the toggle command reads the
    // flag, so a change made to the widget alone would be undone by the next toggle.
    toolBarShown_ = shown;
    toolBar_->setVisible(shown);
    reportProfileWrite(profile().setShowToolBar(shown), profile(), this);
    markMenusStale();
}

void MainFrame::setSearchBarShown(bool shown) {
    searchBarShown_ = shown;
    // A bar shown again comes back for searching, not in the middle of a replacement.
    if (auto* bar = dynamic_cast<SearchBar*>(searchBar_); bar && !shown)
        bar->setReplaceShown(false);
    // The bar may be missing, yet the choice is still recorded in the flag and the profile.
    if (searchBar_)
        searchBar_->setVisible(shown);
    reportProfileWrite(profile().setShowSearchBar(shown), profile(), this);
    markMenusStale();
}

void MainFrame::openRecent(int index) {
    const std::string path = profile().recentEntry(index);
    // An empty entry must stop here: passed on, it would open the file dialog instead.
    if (!path.empty())
        openDocument(path, {}, true);
}

void MainFrame::setDirectory() {
    std::string directory = profile().workingDirectory();
    if (!askDirectory(this, directory, kMaxPath))
        return;
    // The change of directory is tried first, and the profile is written only if it worked, so an
    // unreachable directory is not stored. The change applies to the whole process, so relative
    // paths resolve against the new directory from then on.
    if (::chdir(directory.c_str()) != 0) {
        showError(format(kChangeDirectoryFailed, directory.c_str()), this);
        return;
    }
    reportProfileWrite(profile().setWorkingDirectory(directory), profile(), this);
}

void MainFrame::switchProfile(const std::string* given) {
    // Handed over as a callback for the switch to use. A frame that is not visible writes no
    // state.
    const auto saveState = [this] {
        if (isVisible())
            writeFrameState();
    };
    // A null pointer becomes an empty optional, meaning no profile was named. Settings are applied
    // only when the switch reports success.
    if (switchProfileFile(this, profile(), given ? std::optional(*given) : std::nullopt, homeDirectory_, saveState))
        applySettings();
}

void MainFrame::tileHorizontally() {
    // Windows stacked top to bottom, each as wide as the client area.
    const std::vector<DocumentWindow*> windows = documentWindows();
    std::vector<DocumentWindow*> shown;
    for (DocumentWindow* window : windows)
        if (!window->isMinimized())
            shown.push_back(window);
    // Besides having nothing to arrange, an empty list would make the division below divide by
    // zero.
    if (shown.empty())
        return;
    const QRect area = client_->viewport()->rect();
    // Integer division drops the remainder: an area 500 high with three windows gives 166 each, at
    // y = 0, 166 and 332, with 2 pixels left at the bottom.
    const int height = area.height() / static_cast<int>(shown.size());
    int y = 0;
    for (DocumentWindow* window : shown) {
        // A maximized window has to return to its normal state before the geometry below can place
        // it.
        window->showNormal();
        window->setGeometry(0, y, area.width(), height);
        y += height;
    }
}

void MainFrame::arrangeIcons() {
    const QRect area = client_->viewport()->rect();
    int x = 0;
    for (DocumentWindow* window : documentWindows()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x + size.width() > area.width() && x > 0)
            x = 0;
        // Subtracting the icon's own height sets its lower edge on the bottom of the client area,
        // even when heights differ.
        window->move(x, area.height() - size.height());
        x += size.width();
    }
}

void MainFrame::showAbout() {
    AboutFacts facts;
    // Without an active window the document facts keep their initial values, and the profile facts
    // below are still filled in.
    if (active_)
        active_->describe(facts);
    Profile& settings = profile();
    if (settings.profilePath())
        facts.profileFile = *settings.profilePath();
    facts.workingDirectory = settings.workingDirectory();
    // The file is passed on only while the option to preinclude it is switched on, so a stored but
    // inactive name is not shown.
    if (settings.doPreincludeFile())
        facts.preincludeFile = settings.preincludeFile();
    const std::string profileName = settings.profileName();
    // The name is released only if one was created, so the two calls stay paired; with null, the
    // compiler name keeps its initial value.
    if (const char* name = ZNLCREATESYSTEMNAME(profileName.c_str())) {
        facts.compilerName = name;
        ZNLFREESYSTEMNAME();
    }
    showAboutBox(this, facts);
}

} // namespace znl
