// The Qt implementation of the `Ui`: message boxes, override cursors, recorded key presses.
#pragma once

#include "platform/core/ui.h"
#include "platform/gui/export.h"

#include <QCursor>
#include <QMetaObject>

#include <memory>
#include <optional>

namespace znl {

class KeyPressRecorder;

/// Construct one after the `QApplication`: it installs itself as `znl::ui()` for its lifetime and
/// restores the previous `Ui` when destroyed. Meanwhile, whenever the application becomes active,
/// the profile files are checked for what other programs wrote while the user was away
/// (`checkPrivateProfiles`).
///
///     QApplication app(argc, argv);
///     znl::QtUi qtUi;
class ZNL_GUI_API QtUi : public Ui {
public:
    QtUi();
    ~QtUi() override;
    QtUi(const QtUi&) = delete;
    QtUi& operator=(const QtUi&) = delete;

    /// A modal `QMessageBox` owned by the request's owner (a `QWidget*`) or the active window.
    /// Escape and closing answer as ConsoleUi::defaultAnswer does: No, Cancel or Ok.
    BoxAnswer messageBox(const MessageBoxRequest& request) override;
    void beep() override;
    /// The wait and background cursors nest each on their own; while both are wanted the wait
    /// cursor shows. Both are one override cursor entry of this object, whatever the order of calls.
    void setWaitCursor(bool shown) override;
    void setBackgroundCursor(bool shown) override;
    /// Collects the input that arrived meanwhile, then consumes one recorded press of `key`.
    bool keyPressed(int key) override;
    void yield() override;

private:
    void showCursor();

    std::unique_ptr<KeyPressRecorder> keys_;
    int waitDepth_ = 0;
    int backgroundDepth_ = 0;
    std::optional<Qt::CursorShape> shownCursor_; ///< the override entry of this object, if any
    Ui* previous_;
    QMetaObject::Connection profileCheck_;
};

} // namespace znl
