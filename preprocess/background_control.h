// The record through which the main window steers a full preprocessing run: foreground or
// background, and cancel.
#pragma once

#include <cstdint>
#include <functional>

namespace znl {

/// Shared between a full run and the main window for the run's lifetime: the caller that starts
/// the run makes it and hands it in (preprocess/run.h). The window's Stop and Bring Process To FG
/// commands set `cancelled` or `foreground` (and `modeChanged`) during one of the run's time
/// slices; the run reads them before each logical line. A run started inside a slice (the colour
/// dialog's sample, an included file opened as a document) has no control, so slices never nest.
struct BackgroundControl {
    /// Creates the control of a run that starts in the foreground or in the background.
    explicit BackgroundControl(bool startInForeground);
    /// Takes the background cursor away when the run ended in the background.
    ~BackgroundControl() { runEnded(); }
    BackgroundControl(const BackgroundControl&) = delete;
    BackgroundControl& operator=(const BackgroundControl&) = delete;

    std::uint32_t foreground;  ///< the run works without yielding
    std::uint32_t cancelled = 0;
    std::uint32_t modeChanged; ///< `foreground` changed and the cursor must follow
    std::uint64_t logicalLines = 0; ///< read so far, in every file of the run
    /// Told every `kProgressStep` logical lines, in either mode: a window may show how far the run
    /// has come (a foreground run gives no time slice in which to paint otherwise).
    std::function<void(const BackgroundControl&)> progress;
    static constexpr std::uint64_t kProgressStep = 2048;

    /// The step before each logical line: follows a mode change, gives the user interface one time
    /// slice in the background or lets a pending Escape send a foreground run to the background.
    /// False when the user cancelled the run (code 7, "User abort.").
    bool beforeLogicalLine();
    /// The step after the run's last line: the background cursor goes with the run, however long
    /// the caller keeps the control.
    void runEnded();

private:
    void followMode();
    bool cursorShown_ = false; ///< this run shows the background cursor (the calls nest)
};

} // namespace znl
