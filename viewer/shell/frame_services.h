// What the windows of the viewer ask of the main frame, without linking the frame itself.
//
// The view windows, the document layer, the bars, the search bar, the browser and printing call
// the one frame of the run through this interface, so that their libraries sit below the shell.
// `mainFrame()` is null before the frame exists and after it is gone (tests may run without one).
#pragma once

#include "preprocess/line_numbers.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace znl {

/// The right-button menus, numbered as the frame builds them.
enum class ContextMenuKind : int {
    General = 0,   ///< a document window or the MDI client area
    TextPane = 1,  ///< a view window's text pane: its own items, then those of General
    FileList = 2,  ///< the file list bar outside a file entry
    FileEntry = 3, ///< a file entry of the file list bar
    ToolBar = 4,
    SearchBar = 5,
};

class FrameServices {
public:
    virtual ~FrameServices();

    /// Opens `path` in a document window (with no path: the Open dialog of the active window) and
    /// goes to its line `line`, if one is given. Not `fromMenu`, a window already holding the
    /// file is raised and the file made current there. True when the file is open.
    virtual bool openDocument(const std::string& path, RealLine line, bool fromMenu) = 0;
    /// Menu and bar states are recomputed at the next idle moment or menu opening.
    virtual void markMenusStale() = 0;
    /// Builds and runs the context menu `kind` at `screenPoint`; its commands route as menu commands.
    virtual void showContextMenu(QPoint screenPoint, ContextMenuKind kind) = 0;
    /// Refreshes stale menus, gives running idle work one slice and handles pending events, so
    /// that a long operation stays responsive.
    virtual void yield() = 0;
    /// Frees what can be freed when memory runs low; warns once stores cannot be compacted.
    virtual void lowMemoryCheck() = 0;
    /// Creates one more empty document window and makes it active; false when it failed.
    virtual bool newDocumentWindow() = 0;

    /// The frame's window, the owner of dialogs and boxes.
    virtual QWidget* frameWindow() = 0;
    /// Shows `text` on the status line under the documents until the next message.
    virtual void showStatus(const std::string& /*text*/) {}
    /// Work done at idle moments and in `yield`, one slice per call, until `slice` answers false.
    /// An idle frame runs no timer, so work is added again when there is new work.
    virtual void addIdleWork(std::function<bool()> slice) = 0;
    /// Asked before the frame closes, before the document windows are: false keeps it open
    /// (the check tells the user why).
    virtual void addShutdownCheck(std::function<bool()> mayClose) = 0;
};

/// The frame of the run, or null.
FrameServices* mainFrame();
/// Called by the frame when it is created and (with null) when it goes.
void setMainFrame(FrameServices* frame);

} // namespace znl
