// Full runs with the frame's background control, and runs in an include context, with the settings
// of the file's installed compiler and compilation database.
#include "viewer/shell/frame_runner.h"

#include "document/document_run_setup.h"
#include "preprocess/background_control.h"
#include "preprocess/run.h"

namespace znl {

bool FrameRunner::run(PROCESSED_DOCUMENT& document, const IncludeContext* context) {
    DocumentRunSetup setup;
    if (!setup.prepare(document))
        return false;
    if (context)
        return runInContext(document, *context, setup.settings());
    BackgroundControl control(!setup.settings().processBackgroundInitially);
    BackgroundControl* outer = control_;
    control_ = &control;
    changed_();
    const bool done = runFull(document, setup.settings(), setup.predefines(), uiRunQuestions(), &control);
    control_ = outer;
    changed_();
    return done;
}

} // namespace znl
