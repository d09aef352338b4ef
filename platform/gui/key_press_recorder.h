// The record of key presses behind the pending-key test of the Qt `Ui`.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <deque>

class QKeyEvent;

namespace znl {

/// Watches every key press of the application while it lives. A press stays pending until a
/// long loop takes it or the event loop next waits for events: a press the loop never asked about
/// by then was an ordinary key press, and must not cancel the next long operation. A press that
/// an inner event loop delivered (the Escape that closed a message box) ends with that loop.
class KeyPressRecorder : public QObject {
public:
    KeyPressRecorder();
    ~KeyPressRecorder() override;
    KeyPressRecorder(const KeyPressRecorder&) = delete;
    KeyPressRecorder& operator=(const KeyPressRecorder&) = delete;

    /// Delivers the pending events once. User input that arrives meanwhile belongs to the loop
    /// that asks, as on a queue the loop reads its keys from: key presses are recorded and not
    /// delivered, clicks and close requests are dropped, so that nothing of the user's can run in
    /// the middle of the loop. Event loops opened meanwhile (a message box) get their input.
    void collectPending();
    /// Consumes one pending press of `key` (a Windows virtual-key code); false when there is none.
    bool take(int key);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void record(QObject* receiver, const QKeyEvent& press);
    bool continuesLastPress(QObject* receiver, const QKeyEvent& press) const;
    bool collecting() const;

    struct Press {
        int key;
        int loopLevel; ///< the event loop level that delivered it
    };

    std::deque<Press> pending_;
    // One press visits the window, its focus widget and the parents that ignore it, each through
    // the application filter; these identify the press seen last to count it only once.
    std::uintptr_t lastPress_ = 0;
    int lastKey_ = 0;
    QPointer<QObject> lastReceiver_;
    int collectingLoopLevel_ = -1; ///< the event loop level of `collectPending`, -1 outside it
};

/// The virtual-key code of a Qt key, or 0 for a key the pending-key test does not know.
int virtualKeyOf(int qtKey);

} // namespace znl
