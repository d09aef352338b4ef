// Key press recording through an application event filter.
#include "platform/gui/key_press_recorder.h"

#include "platform/core/ui.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace znl {

int virtualKeyOf(int qtKey) {
    if (qtKey == Qt::Key_Escape)
        return kKeyEscape;
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        return kKeyReturn;
    // Qt numbers letters and digits by their ASCII upper-case codes, as the virtual keys do.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    return 0;
}

KeyPressRecorder::KeyPressRecorder() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { pending_.clear(); });
}

KeyPressRecorder::~KeyPressRecorder() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void KeyPressRecorder::collectPending() {
    const int outer = collectingLoopLevel_;
    collectingLoopLevel_ = QThread::currentThread()->loopLevel();
    QCoreApplication::processEvents();
    collectingLoopLevel_ = outer;
}

bool KeyPressRecorder::take(int key) {
    const int level = QThread::currentThread()->loopLevel();
    std::erase_if(pending_, [level](const Press& press) { return press.loopLevel > level; });
    const auto found =
        std::find_if(pending_.begin(), pending_.end(), [key](const Press& press) { return press.key == key; });
    if (found == pending_.end())
        return false;
    pending_.erase(found);
    return true;
}

bool KeyPressRecorder::collecting() const {
    return collectingLoopLevel_ >= 0 && QThread::currentThread()->loopLevel() == collectingLoopLevel_;
}

bool KeyPressRecorder::eventFilter(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        record(receiver, *static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        // A release separates two presses that a reused event object would otherwise merge.
        lastPress_ = 0;
        break;
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
        break;
    default:
        return false;
    }
    // Only the user's own input is withheld; a program's close() or sent event goes through.
    return event->spontaneous() && collecting();
}

void KeyPressRecorder::record(QObject* receiver, const QKeyEvent& press) {
    const bool seen = continuesLastPress(receiver, press);
    lastPress_ = reinterpret_cast<std::uintptr_t>(&press);
    lastKey_ = press.key();
    lastReceiver_ = receiver;
    if (seen)
        return;
    if (const int key = virtualKeyOf(press.key()))
        pending_.push_back(Press{key, QThread::currentThread()->loopLevel()});
}

bool KeyPressRecorder::continuesLastPress(QObject* receiver, const QKeyEvent& press) const {
    if (reinterpret_cast<std::uintptr_t>(&press) != lastPress_ || press.key() != lastKey_ || !lastReceiver_)
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return false;
    // The window hands the press to one widget; a widget that ignores it passes it to its parent.
    if (qobject_cast<QWindow*>(lastReceiver_.data()))
        return true;
    auto* previous = qobject_cast<QWidget*>(lastReceiver_.data());
    return previous && widget->isAncestorOf(previous);
}

} // namespace znl
