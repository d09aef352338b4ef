// The menu bar "mainmenu": one action per command, the recent files and the window list.
#pragma once

#include "viewer/shell/menu_states.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace znl {

class MainFrame;

class MainMenu : public QObject {
    Q_OBJECT

public:
    /// Fills `bar` with the popups of the command table. Every action carries its command number
    /// (`QAction::data`) and object name ("command:NNN"), and runs through `frame.runCommand`.
    MainMenu(MainFrame& frame, QMenuBar& bar);

    QAction* action(int number) const;
    QMenu* popup(int index) const { return popups_.at(static_cast<std::size_t>(index)); }
    /// Applies grayed and checked states: the rules, and whether anyone handles the command.
    void applyStates(const MenuFacts& facts);
    /// Rebuilds the recent-file entries 113-117 of the File popup when the list changed.
    void rebuildRecentFiles();

private:
    void aboutToShow(int index);
    void rebuildWindowList();

    MainFrame& frame_;
    std::map<int, QAction*> actions_;
    std::vector<QMenu*> popups_;
    std::vector<QAction*> recent_;     ///< the entries and their separator, in the File popup
    std::vector<QAction*> windowList_; ///< the window entries and their separator
};

/// "command:NNN", the object name of a command's action.
QString commandObjectName(int number);
/// A path as a menu item text: "&" doubled, so that it shows and opens as it is.
QString menuTextOfPath(const std::string& path);

} // namespace znl
