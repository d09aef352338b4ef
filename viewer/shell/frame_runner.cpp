// Full runs with the frame's background control; runs in an include context as they are.
#include "viewer/shell/frame_runner.h"

#include "document/library_predefines.h"
#include "preprocess/background_control.h"
#include "preprocess/run.h"
#include "settings/profile.h"

namespace znl {

bool FrameRunner::run(PROCESSED_DOCUMENT& document, const IncludeContext* context) {
    if (context)
        return runInContext(document, *context);
    const RunSettings settings = RunSettings::fromProfile();
    BackgroundControl control(!profile().processBackgroundInitially());
    BackgroundControl* outer = control_;
    control_ = &control;
    changed_();
    const bool done = runFull(document, settings, libraryPredefines(), uiRunQuestions(), &control);
    control_ = outer;
    changed_();
    return done;
}

} // namespace znl
