// Wait cursor guard over the `Ui`'s nesting wait cursor.
#include "platform/core/wait_cursor.h"

#include "platform/core/ui.h"

namespace znl {

namespace {
int guards = 0;
}

WaitCursor::WaitCursor(bool showNow) {
    ++guards;
    if (showNow)
        show();
}

WaitCursor::~WaitCursor() {
    hide();
    --guards;
}

void WaitCursor::show() {
    if (!shown_) {
        shown_ = true;
        ui().setWaitCursor(true);
    }
}

void WaitCursor::hide() {
    if (shown_) {
        shown_ = false;
        ui().setWaitCursor(false);
    }
}

int WaitCursor::liveGuards() { return guards; }

} // namespace znl
