// Document windows: the window's life, its title, its file list bar and its close query.
#include "viewer/shell/document_window.h"

#include "settings/profile.h"
#include "viewer/bars/about_box.h"
#include "viewer/bars/icons.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/dropped_files.h"
#include "viewer/shell/main_frame.h"
#include "viewer/shell/menu_states.h"

#include <QCloseEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace znl {

DocumentWindow::DocumentWindow(MainFrame& frame, int number)
    : frame_(frame), number_(number), fileListBarShown_(profile().showFileListBar()) {
    setObjectName(kDocumentWindowName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(projectIcon("zanola"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fileListBar_ = new FileListBar(*this, content);
    fileListBar_->setVisible(fileListBarShown_);
    layout->addWidget(fileListBar_);
    viewArea_ = new QWidget(content);
    viewArea_->setObjectName("Zanola::ViewArea");
    layout->addWidget(viewArea_, 1);
    setWidget(content);
    setAcceptDrops(true);
    resize(480, 320);
    refreshTitle();
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::refreshTitle() { setWindowTitle(QStringLiteral("<%1> Zanola").arg(number_)); }

int DocumentWindow::fileCount() const { return 0; }
WindowDocumentView* DocumentWindow::currentFile() const { return nullptr; }
ViewWindow* DocumentWindow::viewWindow() const { return nullptr; }
bool DocumentWindow::holdsFile(const std::string&) const { return false; }
bool DocumentWindow::compactFiles() { return true; }
std::string DocumentWindow::wordAtCaret() const { return {}; }
void DocumentWindow::describe(AboutFacts&) const {}
int DocumentWindow::tabSize() const { return 4; }

void DocumentWindow::describe(MenuFacts& facts) const {
    const Profile& settings = profile();
    facts.fileListBar = fileListBarShown_;
    facts.windowFiles = fileCount();
    facts.lineNumberings = settings.showLineNumberings();
    facts.blockNestings = settings.showBlockNestings();
}

bool DocumentWindow::openFile(const std::string&, std::uint16_t, bool) { return false; }

void DocumentWindow::dropFiles(const std::vector<std::string>& paths) {
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        openFile(*path, 0, false);
}

bool DocumentWindow::runCommand(int) { return false; }

bool DocumentWindow::closeAllFiles() { return true; }

void DocumentWindow::toggleViewOption(int number) {
    if (number == command::FileListBar)
        toggleFileListBar();
}

void DocumentWindow::setFileListBar(bool shown) {
    fileListBarShown_ = shown;
    fileListBar_->setVisible(shown);
    frame_.markMenusStale();
}

void DocumentWindow::toggleFileListBar() {
    setFileListBar(!fileListBarShown_);
    profile().setShowFileListBar(fileListBarShown_);
}

bool DocumentWindow::mayClose() { return closeAllFiles(); }

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void DocumentWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFilePaths(event->mimeData()).empty())
        event->acceptProposedAction();
}

void DocumentWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = droppedFilePaths(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    dropFiles(paths);
}

void DocumentWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        frame_.showContextMenu(event->globalPosition().toPoint(), ContextMenuKind::General);
        return;
    }
    QMdiSubWindow::mousePressEvent(event);
}

// ---- The file list bar ----

int DocumentWindow::barFileCount() const { return fileCount(); }
std::string DocumentWindow::barFileName(int) const { return {}; }
int DocumentWindow::barCurrentFile() const { return 0; }
bool DocumentWindow::barFileBusy(int) const { return false; }
bool DocumentWindow::barFileRunning(int) const { return false; }
void DocumentWindow::barSelectFile(int) {}
void DocumentWindow::barStartDuplicate(int) {}
void DocumentWindow::barOpenFile() { openFile("", 0, !profile().openWithNewWindow()); }
void DocumentWindow::barHide() {
    setFileListBar(false);
    setFocus();
}

} // namespace znl
