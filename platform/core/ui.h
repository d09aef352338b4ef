// The user interface as the engines see it: message boxes, cursors, pending keys and idle time.
//
// Engines never include Qt. They reach the user only through the installed `Ui`, so the same code
// runs under the Qt implementation in the programs, a console one in command-line tools and a
// scripted one in tests.
#pragma once

#include "platform/core/export.h"

#include <string>

namespace znl {

/// An opaque window handle; the Qt implementation reads it as a `QWidget*`.
using WindowHandle = void*;

enum class BoxIcon { None, Stop, Exclamation, Question, Information };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };

/// Key codes for the pending-key test (the Windows virtual-key numbers).
enum : int { kKeyReturn = 0x0D, kKeyEscape = 0x1B };

/// One message box request, as shown to the user.
struct MessageBoxRequest {
    std::string caption;
    std::string text;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    WindowHandle owner = nullptr; ///< null: the active window owns the box
};

class ZNL_PLATFORM_API Ui {
public:
    virtual ~Ui();

    /// Shows a modal box and returns the button pressed.
    virtual BoxAnswer messageBox(const MessageBoxRequest& request) = 0;
    virtual void beep() = 0;
    /// The hourglass while a long operation runs in the foreground; calls nest.
    virtual void setWaitCursor(bool shown) = 0;
    /// The cursor shown while a preprocessing run works in the background; calls nest.
    virtual void setBackgroundCursor(bool shown) = 0;
    /// True when `key` was pressed since the last test; consumes one recorded press.
    virtual bool keyPressed(int key) = 0;
    /// Processes pending user-interface events once (one time slice for the user).
    virtual void yield() = 0;
};

/// The process-wide interface; a console implementation until a program installs its own.
ZNL_PLATFORM_API Ui& ui();
/// Installs `replacement` (not owned; null restores the console default) and returns the previous one.
ZNL_PLATFORM_API Ui* installUi(Ui* replacement);

/// Installs a `Ui` for the lifetime of the guard and restores the previous one after it.
class ZNL_PLATFORM_API ScopedUi {
public:
    explicit ScopedUi(Ui& replacement) : previous_(installUi(&replacement)) {}
    ~ScopedUi() { installUi(previous_); }
    ScopedUi(const ScopedUi&) = delete;
    ScopedUi& operator=(const ScopedUi&) = delete;

private:
    Ui* previous_;
};

} // namespace znl
