// The one frame of the run, reachable from every window library.
#include "viewer/shell/frame_services.h"

namespace znl {

namespace {
FrameServices* theFrame = nullptr;
}

FrameServices::~FrameServices() = default;

FrameServices* mainFrame() { return theFrame; }

void setMainFrame(FrameServices* frame) { theFrame = frame; }

} // namespace znl
