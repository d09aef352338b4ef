// Full runs with the frame's background control, and runs in an include context, with the settings
// of the file's installed compiler and compilation database.
#include "viewer/shell/frame_runner.h"

#include "document/document_run_setup.h"
#include "platform/core/paths.h"
#include "preprocess/background_control.h"
#include "preprocess/run.h"
#include "preprocess/source_file.h"
#include "viewer/shell/run_summary.h"

namespace znl {

bool FrameRunner::run(PROCESSED_DOCUMENT& document, const IncludeContext* context) {
    DocumentRunSetup setup;
    if (!setup.prepare(document))
        return false;
    // A run in an include context ends here, before a control exists, so control() is unchanged
    // and this method calls neither callback.
    if (context)
        return runInContext(document, *context, setup.settings());
    const std::string name = document.sourceFile() ? std::string(fileNamePart(document.sourceFile()->fullPathName())) : std::string();
    BackgroundControl control(!setup.settings().processBackgroundInitially);
    // Holding name by reference works because name is declared before control and so outlives it.
    control.progress = [this, &name](const BackgroundControl& at) {
        status_(runProgress(name, at.logicalLines), at.foreground != 0);
    };
    // If a run starts while another is under way, control() gives the inner one until it ends,
    // then the outer one again.
    BackgroundControl* outer = control_;
    control_ = &control;
    changed_();
    status_(runProgress(name, 0), true);
    const bool done = runFull(document, setup.settings(), setup.predefines(), uiRunQuestions(), &control);
    // Put back before changed_ is called, so that control() is null after an outermost run and
    // never points to this call's local.
    control_ = outer;
    if (const SOURCE_FILE* source = document.sourceFile())
        status_(runSummary(*source, done, control.cancelled != 0, document.compilerErrors(),
                           setup.settings().installedCompiler), false);
    changed_();
    return done;
}

} // namespace znl
