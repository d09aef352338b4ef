// Building the menu bar and keeping its items current.
#include "viewer/shell/main_menu.h"

#include "settings/profile.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/main_frame.h"
#include "viewer/views/line_editor.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace znl {

// Builds the menu bar from the command table, with one action per command number, and keeps its
// items current. Triggering a command or recent-file item hands its number to the frame's
// `runCommand`, while a window item activates its window directly. The frame calls `applyStates`
// when it refreshes its menus, and opening a popup forces that refresh before the File or Window
// popup rebuilds its changing entries. Those entries are kept outside `actions_`, so `applyStates`
// never touches them.
QString commandObjectName(int number) { return QStringLiteral("command:%1").arg(number); }

QString menuTextOfPath(const std::string& path) {
    return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())).replace('&', "&&");
}

MainMenu::MainMenu(MainFrame& frame, QMenuBar& bar) : QObject(&frame), frame_(frame) {
    int index = 0;
    for (const MenuPopup& entry : mainMenu()) {
        QMenu* popup = bar.addMenu(QString::fromLatin1(entry.title));
        popups_.push_back(popup);
        for (int number : entry.items) {
            // A zero in the table stands for a separator; every other number must be known to
            // `findCommand`, whose result is used unchecked.
            if (number == 0) {
                popup->addSeparator();
                continue;
            }
            const CommandInfo* info = findCommand(number);
            QAction* action = popup->addAction(QString::fromLatin1(info->menuText));
            action->setObjectName(commandObjectName(number));
            action->setData(number);
            action->setCheckable(isToggle(number));
            QList<QKeySequence> keys;
            if (info->shortcut)
                keys.push_back(QKeySequence(QString::fromLatin1(info->shortcut)));
            // Further shortcuts are split at a semicolon plus one space, so "F3; Ctrl+G" adds two
            // keys. The main shortcut goes in first because Qt shows the first key of the list in
            // the menu.
            if (info->moreShortcuts)
                for (const QString& more : QString::fromLatin1(info->moreShortcuts).split(QStringLiteral("; ")))
                    keys.push_back(QKeySequence(more));
            action->setShortcuts(keys);
            connect(action, &QAction::triggered, this, [this, number] { frame_.runCommand(number); });
            actions_[number] = action;
        }
        // `index` is captured by value and equals the popup's position in `popups_`, which
        // `aboutToShow` compares with `kFilePopup` and `kWindowPopup`; the table's order must
        // match those constants.
        connect(popup, &QMenu::aboutToShow, this, [this, index] { aboutToShow(index); });
        ++index;
    }
}

QAction* MainMenu::action(int number) const {
    auto found = actions_.find(number);
    return found == actions_.end() ? nullptr : found->second;
}

void MainMenu::applyStates(const MenuFacts& facts) {
    const CommandContext context = frame_.commandContext();
    for (auto& [number, action] : actions_) {
        const CommandHandler* handler = commandRegistry().find(number);
        // A command nobody carries out stays grayed, so an item is enabled only where it works.
        bool enabled = handler && !grayedByRule(number, facts);
        // The handler's own test can only gray an item further, never enable one that the rules
        // have grayed.
        if (enabled && handler && handler->enabled)
            enabled = handler->enabled(context);
        action->setEnabled(enabled);
        if (isToggle(number))
            action->setChecked(checkedByRule(number, facts));
        else if (handler && handler->checked) {
            // Setting the check mark from code does not emit `triggered`, so a refresh never runs
            // the command.
            action->setCheckable(true);
            action->setChecked(handler->checked(context));
        }
    }
}

void MainMenu::rebuildRecentFiles() {
    Profile& settings = profile();
    if (!settings.recentChanged())
        return;
    QMenu* file = popups_[kFilePopup];
    for (QAction* entry : recent_) {
        file->removeAction(entry);
        delete entry;
    }
    recent_.clear();
    const int count = settings.recentCount();
    std::vector<std::pair<int, std::string>> entries;
    // Empty slots are skipped but the others keep their index: with only slots 0 and 2 filled, the
    // numbers are `RecentFirst` and `RecentFirst + 2`, from which `runCommand` recovers the slot
    // by subtraction.
    for (int i = 0; i < count; ++i)
        if (std::string path = settings.recentEntry(i); !path.empty())
            entries.emplace_back(i, std::move(path));
    if (!entries.empty())
        recent_.push_back(file->addSeparator());
    for (auto& [i, path] : entries) {
        QAction* entry = file->addAction(menuTextOfPath(path));
        const int number = command::RecentFirst + i;
        entry->setObjectName(commandObjectName(number));
        entry->setData(number);
        connect(entry, &QAction::triggered, this, [this, number] { frame_.runCommand(number); });
        recent_.push_back(entry);
    }
    settings.clearRecentChanged();
}

void MainMenu::aboutToShow(int index) {
    // A line being edited is written back first, so the states and the commands see it.
    LineEditor::commitAll();
    frame_.refreshMenus();
    if (index == kFilePopup)
        rebuildRecentFiles();
    if (index == kWindowPopup)
        rebuildWindowList();
}

void MainMenu::rebuildWindowList() {
    QMenu* popup = popups_[kWindowPopup];
    for (QAction* entry : windowList_) {
        popup->removeAction(entry);
        delete entry;
    }
    windowList_.clear();
    const std::vector<DocumentWindow*> windows = frame_.documentWindows();
    if (windows.empty())
        return;
    windowList_.push_back(popup->addSeparator());
    int position = 0;
    for (DocumentWindow* window : windows) {
        ++position;
        const QString title = window->windowTitle().replace('&', "&&");
        // The first nine windows get a digit as mnemonic, the third "&3 " before its title. The
        // title is filled in last, so a "%1" inside it stays as it is.
        QAction* entry = popup->addAction(position < 10 ? QStringLiteral("&%1 %2").arg(position).arg(title) : title);
        entry->setCheckable(true);
        entry->setChecked(window == frame_.activeWindow());
        // The window may be gone by the time the entry is triggered, so the captured pointer is
        // only compared with the open windows until a match is found.
        connect(entry, &QAction::triggered, this, [this, window] {
            for (DocumentWindow* open : frame_.documentWindows())
                if (open == window)
                    frame_.client()->setActiveSubWindow(window);
        });
        windowList_.push_back(entry);
    }
}

} // namespace znl
