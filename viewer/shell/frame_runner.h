// The preprocessing runs of the viewer, started through the document layer and steered by the frame.
#pragma once

#include "viewer/document_layer/document_view.h"

#include <functional>

namespace znl {

struct BackgroundControl;

/// Gives a full run a background control that Cancel Preprocess and Bring Process To FG reach
/// while it works, and marks the menus stale when a run ends.
class FrameRunner : public DocumentRunner {
public:
    /// `changed` is told when a full run starts and when it ends.
    explicit FrameRunner(std::function<void()> changed) : changed_(std::move(changed)) {}

    bool run(PROCESSED_DOCUMENT& document, const IncludeContext* context) override;
    /// The control of the full run under way, or null.
    BackgroundControl* control() const { return control_; }

private:
    std::function<void()> changed_;
    BackgroundControl* control_ = nullptr;
};

} // namespace znl
