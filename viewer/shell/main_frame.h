// The main MDI frame "Zanola:MAINFRAME": menus, bars, document windows, idle work and shutdown.
#pragma once

#include "platform/gui/qt_clipboard.h"
#include "preprocess/symbol.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/frame_runner.h"
#include "viewer/shell/frame_services.h"
#include "viewer/shell/menu_states.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QVBoxLayout;

namespace znl {

class DocumentWindow;
class Profile;
class WindowDocumentView;
class OpenFileListener;
class OpenFileServer;
class SYMBOL_TABLE;

/// The symbol of `table` defined at top-level line `line` with a place in a file, or null.
SYMBOL* symbolDefinedAt(const SYMBOL_TABLE& table, std::uint32_t line);
class MainMenu;
class ToolBar;

inline constexpr const char* kMainFrameName = "Zanola:MAINFRAME";
inline constexpr const char* kMainClientName = "Zanola:MAINCLIENT";
inline constexpr const char* kApplicationName = "Zanola";

class MainFrame : public QMainWindow, public FrameServices {
    Q_OBJECT

public:
    /// The frame is created invisible; `start` applies the settings, shows it and opens the first
    /// window. `homeDirectory` holds sample.txt and the help.
    explicit MainFrame(std::string homeDirectory);
    ~MainFrame() override;

    /// Start-up from the command line: the init argument, the first-run sample, showing the frame
    /// and the first document window.
    void start(const ViewerCommandLine& commandLine);
    /// Reads the frame's settings from the current profile file (at start and after a switch).
    void applySettings();

    // FrameServices
    bool openDocument(const std::string& path, RealLine line, bool fromMenu) override;
    void markMenusStale() override;
    void showContextMenu(QPoint screenPoint, ContextMenuKind kind) override;
    void yield() override;
    void lowMemoryCheck() override;
    bool newDocumentWindow() override;
    QWidget* frameWindow() override { return this; }
    void showStatus(const std::string& text) override { showStatus(text, false); }
    /// Shows `text` on the status line; `now` paints it at once (a foreground run gives no time
    /// slice to paint in).
    void showStatus(const std::string& text, bool now);
    /// The status line's text.
    QString statusText() const;
    /// Whether a run `preprocessSoon` asked for has yet to start or end.
    bool automaticRunPending() const { return automaticRuns_ > 0; }
    /// Preprocesses `file` once the current events are done, with the profile's options and no
    /// dialog, when Preprocess on open is on: a file just opened (not `changed`) when it has not
    /// been preprocessed meanwhile, a saved or edited one always (its results are stale).
    /// Waits while another run works.
    void preprocessSoon(WindowDocumentView& file, bool changed);
    void addIdleWork(std::function<bool()> slice) override;
    void addShutdownCheck(std::function<bool()> mayClose) override;

    /// Closes as a termination signal asks: a run under way is cancelled first, since nobody may
    /// be there to answer that a file is being preprocessed.
    void closeWhenRunEnded();
    /// Registers the commands the frame carries out itself; each runs on the frame of its context.
    static void installCommands(CommandRegistry& registry);
    /// Runs command `number` as a menu command, through its registered handler; a window command
    /// without an active document window does nothing.
    void runCommand(int number);
    /// The menu bar's action of `number`, or null.
    QAction* action(int number) const;
    /// Recomputes the grayed and checked states now (the idle refresh does it when they are stale).
    void refreshMenus();
    bool menusStale() const { return menusStale_; }
    /// Whether the idle timer runs: only while there is idle work.
    bool idleTimerActive() const { return idleTimer_.isActive(); }

    /// Called on MDI activation (null when none is active).
    void setActiveWindow(DocumentWindow* window);
    DocumentWindow* activeWindow() const { return active_; }
    /// Every document window, in creation order.
    std::vector<DocumentWindow*> documentWindows() const;
    QMdiArea* client() const { return client_; }
    ToolBar* toolBar() const { return toolBar_; }
    /// Places the search bar below the document windows.
    void setSearchBar(QWidget* bar);

    /// While the frame asks its windows whether they may close, they do not ask about closing
    /// all files of a window.
    bool quitting() const { return quitting_; }
    const std::string& homeDirectory() const { return homeDirectory_; }
    /// The facts the menu states are computed from.
    MenuFacts menuFacts() const;
    CommandContext commandContext() const;

    /// Creates a document window and shows it maximised or normal; null when that failed.
    DocumentWindow* createDocumentWindow(bool maximized);
    /// Serves the open-file requests that reach `server`, which listens already.
    void listenForRequests(std::unique_ptr<OpenFileServer> server);
    OpenFileListener* listener() const { return listener_; }
    /// Passes dropped files to the active document window, creating one when there is none.
    void dropFiles(const std::vector<std::string>& paths);

signals:
    /// Every shutdown check passed and every document window agreed to close: the frame closes
    /// now, and what lives beside it (the grep window) may go.
    void closeAgreed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runIdleWork();
    void ensureIdleTimer();
    void updateTitle();
    void toggleViewOption(int number);
    void setToolBarShown(bool shown);
    void setSearchBarShown(bool shown);
    void openRecent(int index);
    void switchProfile(const std::string* path);
    void setDirectory();
    void saveFrameState();
    void writeFrameState();
    void tileHorizontally();
    void arrangeIcons();
    void showAbout();
    /// The active document's tab size (4 without a text), or the profile's without a window.
    int activeTabSize() const;
    /// Appends the text-pane items of the active window to a context menu.
    void addTextPaneItems(QMenu& menu);
    QAction* addCopyOf(QMenu& menu, int number, const QString& text = {});
    /// Holds a reference to `symbol` (null: none) as the target of Dive Into, dropping the last one.
    void setDiveTarget(SYMBOL* symbol);
    bool mayClose();
    /// Runs the pass over `wanted` after `delay` milliseconds, if it is still open then.
    void preprocessWhenFree(const WindowDocumentView* wanted, bool changed, int delay);
    void applyInitArgument(const std::string& init);

    std::string homeDirectory_;
    QtClipboard clipboard_; ///< Copy reaches the desktop's clipboard while the frame lives
    QMdiArea* client_ = nullptr;
    QLabel* statusLine_ = nullptr;
    int automaticRuns_ = 0; ///< runs asked for by preprocessSoon, not yet done
    QVBoxLayout* layout_ = nullptr;
    ToolBar* toolBar_ = nullptr;
    QWidget* searchBar_ = nullptr;
    std::unique_ptr<MainMenu> menu_;
    DocumentWindow* active_ = nullptr;
    int windowCounter_ = 0;
    bool menusStale_ = true;
    bool quitting_ = false;
    bool checkingMemory_ = false;
    bool stateSaved_ = false;
    bool destroying_ = false;
    bool toolBarShown_ = true;
    bool searchBarShown_ = true;
    SymbolRef diveTarget_;
    FrameRunner runner_{[this] { markMenusStale(); }, [this](const std::string& text, bool now) { showStatus(text, now); }};
    OpenFileListener* listener_ = nullptr;
    QTimer idleTimer_;
    std::vector<std::function<bool()>> idleWork_;
    std::vector<std::function<bool()>> shutdownChecks_;
};

/// Writes what a new profile holds beyond the fallbacks: the installed compiler `cc` when `PATH`
/// has one, both kinds of included files, hidden lines struck out in print.
[[nodiscard]] bool writeNewProfileDefaults(Profile& settings);

/// The frame of the run as the shell sees it, or null.
MainFrame* theMainFrame();

} // namespace znl
