// The hourglass around long foreground operations.
#pragma once

#include "platform/core/export.h"

namespace znl {

/// Shows the wait cursor while shown; destroying a shown guard restores the previous cursor.
class ZNL_PLATFORM_API WaitCursor {
public:
    explicit WaitCursor(bool showNow = true);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void show();
    void hide();
    bool shown() const { return shown_; }
    /// Guards alive in the process.
    static int liveGuards();

private:
    bool shown_ = false;
};

} // namespace znl
