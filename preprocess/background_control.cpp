// Time slices, cancel and the foreground/background switch of a full run.
#include "preprocess/background_control.h"

#include "platform/core/ui.h"

namespace znl {

// A run that starts in the background must show the background cursor from its first line on.
BackgroundControl::BackgroundControl(bool startInForeground)
    : foreground(startInForeground), modeChanged(!startInForeground) {}

void BackgroundControl::runEnded() {
    if (cursorShown_)
        ui().setBackgroundCursor(false);
    cursorShown_ = false;
}

void BackgroundControl::followMode() {
    modeChanged = 0;
    const bool wanted = !foreground;
    if (wanted != cursorShown_) {
        ui().setBackgroundCursor(wanted);
        cursorShown_ = wanted;
    }
}

bool BackgroundControl::beforeLogicalLine() {
    if (++logicalLines % kProgressStep == 0 && progress)
        progress(*this);
    if (modeChanged)
        followMode();
    if (!foreground) {
        ui().yield();
        return !cancelled;
    }
    if (ui().keyPressed(kKeyEscape)) {
        foreground = 0;
        modeChanged = 1;
    }
    return true;
}

} // namespace znl
