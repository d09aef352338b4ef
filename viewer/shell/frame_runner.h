// The preprocessing runs of the viewer, started through the document layer and steered by the frame.
#pragma once

#include "viewer/document_layer/document_view.h"

#include <functional>
#include <string>

namespace znl {

struct BackgroundControl;

/// Gives a full run a background control that Cancel Preprocess and Bring Process To FG reach
/// while it works, marks the menus stale when a run starts and ends, and tells the status line
/// how far a run has come and what it found.
class FrameRunner : public DocumentRunner {
public:
    /// `changed` is told when a full run starts and when it ends; `status` gets the status line's
    /// text (`now`: paint it at once, the run gives no time slice to paint in).
    FrameRunner(std::function<void()> changed, std::function<void(const std::string& text, bool now)> status)
        : changed_(std::move(changed)), status_(std::move(status)) {}

    bool run(PROCESSED_DOCUMENT& document, const IncludeContext* context) override;
    /// The control of the full run under way, or null.
    BackgroundControl* control() const { return control_; }

private:
    std::function<void()> changed_;
    std::function<void(const std::string&, bool)> status_;
    BackgroundControl* control_ = nullptr;
};

} // namespace znl
