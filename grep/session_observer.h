// What a window that shows a grep session is told while the session's search runs.
#pragma once

#include <cstddef>

namespace znl::grep {

/// The grep dialog implements this; a session without a dialog has none, so the engine runs headless.
class SessionObserver {
public:
    virtual ~SessionObserver() = default;
    virtual void resultsCleared() = 0;
    /// Line `index` was appended; the selection may have moved to it.
    virtual void resultAdded(std::size_t index) = 0;
    /// A search started (controls go disabled) or finished.
    virtual void workingChanged(bool working) = 0;
};

} // namespace znl::grep
