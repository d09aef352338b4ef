// Drives the modal dialogs and message boxes that a call under test opens, one queued action each.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace znl::testing {

/// What a message box showed.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner = nullptr;
    Qt::TextFormat textFormat = Qt::AutoText;
};

/// While it lives, looks for the active modal widget every few milliseconds, also inside nested
/// event loops, and hands it to the next queued action. A modal widget without an action fails the
/// test and is closed, so that a test never hangs on a box it did not expect.
class ModalDriver {
public:
    using Action = std::function<void(QWidget&)>;

    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    ModalDriver& then(Action action);
    /// Clicks `button` of the next message box.
    ModalDriver& click(QMessageBox::StandardButton button);
    /// Sends `key` to the next modal widget.
    ModalDriver& press(Qt::Key key);

    /// Every message box handed to an action, in order.
    std::vector<SeenBox> boxes;

private:
    void tick();

    QObject context_; ///< ends the pending checks with the driver
    std::deque<Action> actions_;
    std::vector<QWidget*> acting_; ///< the widgets that running actions work on, innermost last
};

} // namespace znl::testing
