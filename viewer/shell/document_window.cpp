// Document windows: life, title, layout, the file list bar, keys, drops and Duplicate.
#include "viewer/shell/document_window.h"

#include "platform/core/message_boxes.h"
#include "settings/profile.h"
#include "settings/profile_write_report.h"
#include "viewer/bars/icons.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/views/view_window.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/dropped_files.h"
#include "viewer/shell/main_frame.h"
#include "viewer/shell/menu_states.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QCloseEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace znl {

namespace {

/// The open-pending message of the symbol browser, handled after the browser's own events.
const QEvent::Type kPendingTargetEvent = static_cast<QEvent::Type>(QEvent::User + 999);

} // namespace

// Builds an empty window: the file list bar at layout index 0 and a spacer at index 1. The view is
// not made here; createViewWindow supplies it later and relies on these positions.
DocumentWindow::DocumentWindow(MainFrame& frame, int number)
    : frame_(frame), number_(number), fileListBarShown_(profile().showFileListBar()) {
    setObjectName(kDocumentWindowName);
    // An accepted close also deletes the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(projectIcon("zanola"));
    auto* content = new QWidget(this);
    layout_ = new QVBoxLayout(content);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    fileListBar_ = new FileListBar(*this, content);
    fileListBar_->setVisible(fileListBarShown_);
    layout_->addWidget(fileListBar_);
    layout_->addStretch(1);
    setWidget(content);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(560, 400);
    // Ctrl+W closes the current file, as the command table says, not the whole window.
    if (QMenu* menu = systemMenu())
        for (QAction* item : menu->actions())
            item->setShortcut({});
    refreshTitle();
}

// A window destroyed in the middle of Duplicate still gives up its mouse grab; without a drop
// point nothing is copied.
DocumentWindow::~DocumentWindow() {
    if (duplicateSource_)
        endDuplicate(std::nullopt);
}

// ---- Title and bars ----

void DocumentWindow::refreshTitle() {
    const WindowDocumentView* file = currentFile();
    const TEXT_FILE* text = file ? file->document().file() : nullptr;
    // Covers both no current file and a file without a text: window 3 is then titled "<3> Zanola".
    // With a modified main.c it reads "<3> main.c*".
    if (!text) {
        setWindowTitle(QStringLiteral("<%1> Zanola").arg(number_));
        return;
    }
    setWindowTitle(QStringLiteral("<%1> %2%3")
                       .arg(number_)
                       .arg(QString::fromLocal8Bit(text->titleName()))
                       .arg(text->modified() ? "*" : ""));
}

void DocumentWindow::refreshFileListBar() {
    fileListBar_->refresh();
    frame_.markMenusStale();
}

void DocumentWindow::markMenusStale() { frame_.markMenusStale(); }

// Unlike refreshFileListBar, this also renews the title, which depends on which file is current.
void DocumentWindow::currentFileChanged() {
    fileListBar_->refresh();
    refreshTitle();
    frame_.markMenusStale();
}

std::unique_ptr<DocumentDisplay> DocumentWindow::createViewWindow() {
    // The view knows this window (its minimised state); it lives below the file list bar.
    auto view = std::make_unique<ViewWindow>(this);
    view->setActiveQuery([this] { return frame_.activeWindow() == this; });
    view->hide();
    // Index 1 puts the view between the bar and the spacer, pushing the spacer to index 2, which
    // is why the next line clears the stretch there.
    layout_->insertWidget(1, view.get(), 1);
    layout_->setStretch(2, 0); // the view takes the room the empty window left to its spacer
    // The caller owns the view although the layout also gives it a Qt parent. Deleting the view
    // first takes it off the parent's list of children; the owner must therefore release it before
    // the parent widget is destroyed.
    return view;
}

// The downcast holds because createViewWindow makes nothing but ViewWindow objects; a null pointer
// stays null.
ViewWindow* DocumentWindow::viewWindow() const { return static_cast<ViewWindow*>(files_.viewWindow()); }

void DocumentWindow::setFileListBar(bool shown) {
    fileListBarShown_ = shown;
    fileListBar_->setVisible(shown);
    frame_.markMenusStale();
}

// setFileListBar changes this window alone; the toggle also stores the new value in the profile,
// which the constructor reads for later windows. The flip comes first, so the stored value is the
// new one.
void DocumentWindow::toggleFileListBar() {
    setFileListBar(!fileListBarShown_);
    reportProfileWrite(profile().setShowFileListBar(fileListBarShown_), profile(), this);
}

// ---- The file list bar ----

int DocumentWindow::barFileCount() const { return files_.count(); }

std::string DocumentWindow::barFileName(int index) const {
    const WindowDocumentView* file = files_.entry(static_cast<std::uint32_t>(index));
    const TEXT_FILE* text = file ? file->document().file() : nullptr;
    return text ? text->titleName() : std::string();
}

int DocumentWindow::barCurrentFile() const { return files_.currentIndex(); }

// Asks the document, whereas barFileRunning asks this window's own entry for it. An index without
// an entry gives false in both.
bool DocumentWindow::barFileBusy(int index) const {
    const WindowDocumentView* file = files_.entry(static_cast<std::uint32_t>(index));
    return file && file->document().processing();
}

bool DocumentWindow::barFileRunning(int index) const {
    const WindowDocumentView* file = files_.entry(static_cast<std::uint32_t>(index));
    return file && file->busy();
}

void DocumentWindow::barSelectFile(int index) { files_.select(static_cast<std::uint32_t>(index)); }

// The file is selected first because startDuplicate takes the current file as its source. With
// fewer than two document windows there is nowhere to drop it, since a drop on the source window
// does nothing.
void DocumentWindow::barStartDuplicate(int index) {
    files_.select(static_cast<std::uint32_t>(index));
    if (frame_.documentWindows().size() >= 2)
        startDuplicate();
}

void DocumentWindow::barOpenFile() { openFile("", {}, !profile().openWithNewWindow()); }

void DocumentWindow::barHide() {
    setFileListBar(false);
    // Hiding the bar may take the keyboard focus with it, so the window claims the focus to keep
    // its keys working.
    setFocus();
}

// ---- Events ----

bool DocumentWindow::event(QEvent* event) {
    if (event->type() == kPendingTargetEvent) {
        handlePendingTarget();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Tab and Shift+Tab switch files here instead of moving the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QMdiSubWindow::event(event);
}

void DocumentWindow::keyPressEvent(QKeyEvent* event) {
    // Tested before everything else, so that no key can switch files while a drag depends on
    // duplicateSource_.
    if (duplicateSource_) {
        if (event->key() == Qt::Key_Escape)
            endDuplicate(std::nullopt);
        return; // every other key is swallowed while Duplicate runs
    }
    const std::uint32_t count = files_.count();
    // The code below assumes at least one file; without this test Tab would select entry 1 of an
    // empty list.
    if (count == 0) {
        QMdiSubWindow::keyPressEvent(event);
        return;
    }
    const std::uint32_t current = files_.currentIndex();
    if (event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier)) {
        // Entries count from 1 and wrap around: with 3 files, Tab goes from 2 to 3 and from 3 to
        // 1.
        files_.select(current >= count ? 1 : current + 1);
        return;
    }
    // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier, so both forms are
    // accepted. It wraps the other way: with 3 files, 1 goes to 3. Testing `current <= 1` also
    // keeps the unsigned subtraction from reaching 0 or below.
    if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier))) {
        files_.select(current <= 1 ? count : current - 1);
        return;
    }
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+Ins goes on to the base class. The key is
    // handled here because Copy has no shortcut in the command table.
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier) {
        if (WindowDocumentView* file = currentFile())
            (void)file->document().copySelection(this); // a failed copy has shown its box
        return;
    }
    QMdiSubWindow::keyPressEvent(event);
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

bool DocumentWindow::mayClose() {
    // The question is asked only for two or more files and not while the frame quits. Answering no
    // stops before any file is closed; after that each file's own questions can still stop the
    // close.
    if (files_.count() > 1 && !frame_.quitting() && !askYesNo(kCloseAllFilesQuestion, this))
        return false;
    return closeAllFiles();
}

void DocumentWindow::dragEnterEvent(QDragEnterEvent* event) { acceptFileDrag(event); }

void DocumentWindow::dropEvent(QDropEvent* event) {
    if (const std::vector<std::string> paths = takeFileDrop(event); !paths.empty())
        dropFiles(paths);
}

void DocumentWindow::dropFiles(const std::vector<std::string>& paths) {
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        openFile(*path, {}, false);
}

// ---- Duplicate ----

DocumentWindow* DocumentWindow::windowAt(QPoint global) {
    // widgetAt gives the innermost widget, such as a pane or a bar, so the search climbs the
    // parents to the enclosing document window. Outside the program's widgets it gives null and
    // the loop does not run.
    for (QWidget* widget = QApplication::widgetAt(global); widget; widget = widget->parentWidget())
        if (auto* window = qobject_cast<DocumentWindow*>(widget))
            return window;
    return nullptr;
}

void DocumentWindow::startDuplicate() {
    // This pointer doubles as the mode flag: the key and mouse handlers treat a non-null value as
    // Duplicate in progress. Without a current file it stays null and the mode never starts.
    duplicateSource_ = currentFile();
    if (!duplicateSource_)
        return;
    // The grab brings mouse events here even when the pointer is over another window, which the
    // drop needs; the focus set next lets Escape reach keyPressEvent.
    grabMouse(QCursor(Qt::ForbiddenCursor));
    setFocus();
}

void DocumentWindow::endDuplicate(std::optional<QPoint> dropAt) {
    WindowDocumentView* source = duplicateSource_;
    // The mode ends before the drop is carried out, so events that arrive during addFileFrom or
    // the activation find Duplicate already over. The local copy keeps the source for the drop.
    duplicateSource_ = nullptr;
    releaseMouse();
    if (!dropAt || !source)
        return;
    DocumentWindow* target = windowAt(*dropAt);
    // A drop on the source window or outside every document window is ignored, and the target is
    // activated only if it took the file.
    if (target && target != this && target->addFileFrom(*source))
        frame_.client()->setActiveSubWindow(target);
}

void DocumentWindow::mousePressEvent(QMouseEvent* event) {
    // Either a left press or a left release drops the file, which serves both a drag begun with
    // the button held and a start without it. Whichever comes first clears duplicateSource_, so
    // the other no longer drops anything. Other buttons are swallowed meanwhile.
    if (duplicateSource_) {
        if (event->button() == Qt::LeftButton)
            endDuplicate(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::RightButton) {
        frame_.showContextMenu(event->globalPosition().toPoint(), ContextMenuKind::General);
        return;
    }
    QMdiSubWindow::mousePressEvent(event);
}

void DocumentWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (duplicateSource_) {
        if (event->button() == Qt::LeftButton)
            endDuplicate(event->globalPosition().toPoint());
        return;
    }
    QMdiSubWindow::mouseReleaseEvent(event);
}

void DocumentWindow::mouseMoveEvent(QMouseEvent* event) {
    if (duplicateSource_) {
        DocumentWindow* target = windowAt(event->globalPosition().toPoint());
        // Grabbing again replaces the cursor shown during the grab: a copy cursor over another
        // document window, a forbidden one over this window or elsewhere, matching the cases that
        // endDuplicate accepts.
        grabMouse(QCursor(target && target != this ? Qt::DragCopyCursor : Qt::ForbiddenCursor));
        return;
    }
    QMdiSubWindow::mouseMoveEvent(event);
}

} // namespace znl
