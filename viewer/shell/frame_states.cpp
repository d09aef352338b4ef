// The facts of the moment that the menu states and the tool bar are computed from.
#include "preprocess/run.h"
#include "settings/profile.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/main_frame.h"

namespace znl {

// Collects what the menus and the tool bar show, from the active window or, when there is none or
// it is minimized, from the profile's defaults. activeTabSize chooses its source by the same test,
// so both follow the window that toggleViewOption would change.
MenuFacts MainFrame::menuFacts() const {
    MenuFacts facts;
    const std::vector<DocumentWindow*> windows = documentWindows();
    facts.windows = static_cast<int>(windows.size());
    facts.run = fullRunUnderWay();
    facts.toolBar = toolBarShown_;
    facts.searchBar = searchBarShown_;
    if (active_ && !active_->isMinimized()) {
        facts.window = true;
        active_->describe(facts);
    } else {
        // Facts not set in this branch, such as `window`, keep the values MenuFacts starts with.
        const Profile& settings = profile();
        facts.fileListBar = settings.showFileListBar();
        facts.lineNumberings = settings.showLineNumberings();
        facts.blockNestings = settings.showBlockNestings();
        facts.showTabs = settings.showTabs();
        facts.showComplete = settings.showComplete();
    }
    return facts;
}

int MainFrame::activeTabSize() const {
    if (active_ && !active_->isMinimized())
        return active_->tabSize();
    return profile().tabSize();
}

} // namespace znl
