// The main frame: its parts, the frame services, routing, idle work, drops and shutdown.
#include "viewer/shell/main_frame.h"

#include "platform/core/memory.h"
#include "platform/core/message_boxes.h"
#include "settings/profile.h"
#include "settings/profile_write_report.h"
#include "viewer/document_layer/document_observer.h"
#include "viewer/bars/icons.h"
#include "viewer/bars/tool_bar.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/dropped_files.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/main_menu.h"
#include "viewer/shell/open_file_listener.h"
#include "viewer/views/line_editor.h"
#include "viewer/views/view_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace znl {

namespace {

MainFrame* theFrame = nullptr;

void frameLowMemory() {
    if (theFrame)
        theFrame->lowMemoryCheck();
}

} // namespace

MainFrame* theMainFrame() { return theFrame; }

MainFrame::MainFrame(std::string homeDirectory) : homeDirectory_(std::move(homeDirectory)) {
    setObjectName(kMainFrameName);
    setWindowTitle(kApplicationName);
    setWindowIcon(projectIcon("zanola"));
    // Until a saved rectangle says otherwise; never larger than the screen (a large scale factor
    // leaves few logical pixels).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 9 / 10 : QSize(1000, 700);
    resize(std::min(1000, room.width()), std::min(700, room.height()));
    theFrame = this;
    setMainFrame(this);
    setLowMemoryHandler(&frameLowMemory);
    setDocumentRunner(&runner_);

    auto* centre = new QWidget(this);
    layout_ = new QVBoxLayout(centre);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    toolBar_ = new ToolBar(
        {
            .runCommand = [this](int number) { runCommand(number); },
            .setOption = [this](int number, bool value) {
                if (checkedByRule(number, menuFacts()) != value)
                    toggleViewOption(number);
            },
            .setTabSize = [this](int size) {
                // The shown file takes it (and writes the default); without one only the default.
                if (active_ && !active_->isMinimized())
                    active_->setTabSize(size);
                else
                    reportProfileWrite(profile().setTabSize(size), profile(), this);
                markMenusStale();
            },
            .hide = [this] { setToolBarShown(false); },
        },
        centre);
    layout_->addWidget(toolBar_);
    client_ = new QMdiArea(centre);
    client_->setObjectName(kMainClientName);
    client_->viewport()->installEventFilter(this);
    layout_->addWidget(client_, 1);
    setCentralWidget(centre);
    connect(client_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        setActiveWindow(qobject_cast<DocumentWindow*>(window));
    });

    menu_ = std::make_unique<MainMenu>(*this, *menuBar());
    statusBar()->setObjectName("Zanola::StatusBar");
    statusLine_ = new QLabel(statusBar());
    statusLine_->setObjectName("Zanola::StatusLine");
    // A long line is cut off rather than widening the frame.
    statusLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(statusLine_, 1);
    // Alt+E is Edit Line and the mnemonic of the Edit menu; the command wins (see eventFilter).
    qApp->installEventFilter(this);

    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, &MainFrame::runIdleWork);
    setAcceptDrops(true);
    // The mark only tells a later switch that the file is ours; a setting changed in a file that
    // cannot be written reports that itself.
    (void)profile().writeSignature();
    markMenusStale();
}

MainFrame::~MainFrame() {
    qApp->removeEventFilter(this);
    // The viewport's last events come while the MDI area is half destroyed: none may reach the filter.
    client_->viewport()->removeEventFilter(this);
    setDiveTarget(nullptr);
    saveFrameState();
    // The windows go first, while the frame is whole; none reports back to it any more.
    destroying_ = true;
    delete centralWidget();
    // Only what is still this frame's is taken back (tests may make a frame before the last goes).
    if (DocumentRunner* current = setDocumentRunner(nullptr); current != &runner_)
        setDocumentRunner(current);
    if (theFrame == this) {
        setLowMemoryHandler(nullptr);
        setMainFrame(nullptr);
        theFrame = nullptr;
    }
}

// ---- Frame services ----

void MainFrame::markMenusStale() {
    menusStale_ = true;
    ensureIdleTimer();
}

void MainFrame::addIdleWork(std::function<bool()> slice) {
    idleWork_.push_back(std::move(slice));
    ensureIdleTimer();
}

void MainFrame::addShutdownCheck(std::function<bool()> mayClose) { shutdownChecks_.push_back(std::move(mayClose)); }

void MainFrame::ensureIdleTimer() {
    if (!idleTimer_.isActive())
        idleTimer_.start();
}

void MainFrame::runIdleWork() {
    if (menusStale_)
        refreshMenus();
    // A slice may add work of its own, so the list is walked by index.
    for (std::size_t i = 0; i < idleWork_.size();) {
        if (idleWork_[i]())
            ++i;
        else
            idleWork_.erase(idleWork_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!menusStale_ && idleWork_.empty())
        idleTimer_.stop();
}

void MainFrame::yield() {
    runIdleWork();
    QApplication::processEvents();
}

void MainFrame::lowMemoryCheck() {
    if (checkingMemory_)
        return;
    checkingMemory_ = true;
    ui().setWaitCursor(true);
    compactPool();
    bool compacted = true;
    for (DocumentWindow* window : documentWindows())
        compacted = window->compactFiles() && compacted;
    ui().setWaitCursor(false);
    checkingMemory_ = false;
    if (!compacted)
        warnUnstable();
}

bool MainFrame::newDocumentWindow() { return createDocumentWindow(documentWindows().empty()) != nullptr; }

DocumentWindow* MainFrame::createDocumentWindow(bool maximized) {
    auto* window = new DocumentWindow(*this, ++windowCounter_);
    client_->addSubWindow(window);
    if (maximized)
        window->showMaximized();
    else
        window->showNormal();
    client_->setActiveSubWindow(window);
    QMdiSubWindow* subWindow = window;
    connect(window, &QMdiSubWindow::windowStateChanged, this, [this, subWindow] {
        updateTitle();
        // A minimised window has no active view. The sub-window's own destructor changes the
        // state too, when the document window part is gone already (the cast then fails) and
        // must not be asked for its file.
        if (qobject_cast<DocumentWindow*>(subWindow))
            notifyActiveViewMayHaveChanged();
    });
    connect(window, &QWidget::windowTitleChanged, this, &MainFrame::updateTitle);
    connect(window, &QObject::destroyed, this, [this, window] {
        if (destroying_)
            return;
        if (active_ == window) {
            active_ = nullptr; // gone: nothing of it may be repainted
            setActiveWindow(nullptr);
            notifyActiveViewMayHaveChanged();
        }
        markMenusStale();
        updateTitle();
    });
    markMenusStale();
    return window;
}

std::vector<DocumentWindow*> MainFrame::documentWindows() const {
    std::vector<DocumentWindow*> windows;
    for (QMdiSubWindow* window : client_->subWindowList(QMdiArea::CreationOrder))
        if (auto* document = qobject_cast<DocumentWindow*>(window))
            windows.push_back(document);
    return windows;
}

void MainFrame::setActiveWindow(DocumentWindow* window) {
    if (destroying_)
        return;
    // The selection, the blocked colours and the current-line box show in the active view only.
    DocumentWindow* previous = active_;
    active_ = window;
    if (previous != window) {
        for (DocumentWindow* changed : {previous, window})
            if (ViewWindow* view = changed ? changed->viewWindow() : nullptr)
                view->repaintAll();
        notifyActiveViewMayHaveChanged();
    }
    markMenusStale();
    updateTitle();
}

void MainFrame::setSearchBar(QWidget* bar) {
    searchBar_ = bar;
    layout_->addWidget(bar);
    bar->setVisible(searchBarShown_);
}

// ---- Titles ----

void MainFrame::updateTitle() {
    if (destroying_)
        return;
    // As MDI frames show it, so that the desktop's window list names the file.
    QMdiSubWindow* active = client_->activeSubWindow();
    if (active && active->isMaximized())
        setWindowTitle(QStringLiteral("%1 - [%2]").arg(kApplicationName, active->windowTitle()));
    else
        setWindowTitle(kApplicationName);
}

// ---- Routing ----

CommandContext MainFrame::commandContext() const {
    CommandContext context;
    context.frame = const_cast<MainFrame*>(this);
    if (active_ && !active_->isMinimized()) {
        context.window = active_;
        context.file = active_->currentFile();
        context.view = active_->viewWindow();
    }
    return context;
}

void MainFrame::runCommand(int number) {
    // An edited line is written back first, so that it lands on its own line and document
    // whatever the command does; one the document refuses stays in its editor, and nothing runs.
    if (!LineEditor::commitAll())
        return;
    if (number >= command::RecentFirst && number <= command::RecentLast) {
        openRecent(number - command::RecentFirst);
        return;
    }
    const CommandInfo* info = findCommand(number);
    if (!info)
        return;
    const CommandHandler* handler = commandRegistry().find(number);
    if (!handler || (info->scope == CommandScope::Window && !active_))
        return;
    handler->run(commandContext());
}

QAction* MainFrame::action(int number) const { return menu_->action(number); }

void MainFrame::refreshMenus() {
    menusStale_ = false;
    const MenuFacts facts = menuFacts();
    menu_->applyStates(facts);
    ToolBarState bar;
    bar.showTabs = facts.showTabs;
    bar.showComplete = facts.showComplete;
    bar.lineNumbers = facts.lineNumberings;
    bar.nestings = facts.blockNestings;
    bar.tabSize = activeTabSize();
    bar.convert = facts.hasLines && !facts.busy && action(command::Convert)->isEnabled();
    bar.preprocess = facts.hasLines && !facts.run && action(command::Preprocess)->isEnabled();
    bar.browse = facts.symbolList && action(command::BrowseSymbols)->isEnabled();
    bar.preprocessSettings = action(command::PreprocessSettings)->isEnabled();
    toolBar_->refresh(bar);
}

// ---- Open-file requests ----

void MainFrame::listenForRequests(std::unique_ptr<OpenFileServer> server) {
    delete listener_;
    listener_ = new OpenFileListener(
        std::move(server),
        [this](const OpenFileRequest& request) {
            if (isMinimized())
                showNormal();
            raise();
            activateWindow();
            openDocument(request.path, RealLine{request.line}, false);
        },
        this);
}

// ---- Drops ----

void MainFrame::dragEnterEvent(QDragEnterEvent* event) { acceptFileDrag(event); }

void MainFrame::dropEvent(QDropEvent* event) {
    if (const std::vector<std::string> paths = takeFileDrop(event); !paths.empty())
        dropFiles(paths);
}

void MainFrame::dropFiles(const std::vector<std::string>& paths) {
    if (!active_ && !createDocumentWindow(true)) {
        showError("Failed to open MDI window.", this);
        return;
    }
    if (active_->isMinimized())
        active_->showMaximized();
    active_->dropFiles(paths);
}

// ---- Events ----

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (destroying_) // the client area may be half gone
        return false;
    if (watched == client_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            showContextMenu(mouse->globalPosition().toPoint(), ContextMenuKind::General);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool editLineKey = key->key() == Qt::Key_E && key->modifiers() == Qt::AltModifier;
        if (editLineKey && widget && widget->window() == this) {
            // Taking the override keeps the menu bar's mnemonic from seeing the key.
            event->accept();
            if (event->type() == QEvent::KeyPress && action(command::EditLine)->isEnabled())
                runCommand(command::EditLine);
            return true;
        }
        // Ctrl+C is Cancel Preprocess while a run works; otherwise it copies, as everywhere else
        // (a text field copies its own selection).
        const bool copyKey = key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier;
        if (copyKey && widget && widget->window() == this && !runner_.control() && !qobject_cast<QLineEdit*>(widget)) {
            event->accept();
            if (event->type() == QEvent::KeyPress && action(command::Copy)->isEnabled())
                runCommand(command::Copy);
            return true;
        }
        // Escape stops a run that works in the background (one in the foreground sees it itself).
        const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        if (escape && event->type() == QEvent::KeyPress && widget && widget->window() == this && runner_.control()) {
            runCommand(command::CancelPreprocess);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Shutdown ----

bool MainFrame::mayClose() {
    for (const auto& check : shutdownChecks_)
        if (!check())
            return false;
    quitting_ = true;
    bool agreed = true;
    for (DocumentWindow* window : documentWindows()) {
        if (!window->close()) {
            agreed = false;
            break;
        }
    }
    quitting_ = false;
    return agreed;
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    emit closeAgreed();
    saveFrameState();
    event->accept();
}

void MainFrame::saveFrameState() {
    if (stateSaved_ || !isVisible())
        return;
    stateSaved_ = true;
    writeFrameState();
}

} // namespace znl
