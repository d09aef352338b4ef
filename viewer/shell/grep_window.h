// The viewer's one modeless grep window (command 145): its session searches in the frame's idle
// time, picked results open through `openDocument`, and the settings live in section "ZNLGrep"
// of the current profile file.
#pragma once

#include "viewer/shell/command_registry.h"

#include <chrono>

namespace znl {

inline constexpr const char* kGrepSection = "ZNLGrep";
inline constexpr const char* kCloseGrepFirst = "Please, close the grep window before quitting.";
/// How long one idle tick lets a running search work before the events get their turn again (each
/// time slice works a few milliseconds itself). A few milliseconds while the events cost little;
/// while they cost more (the result list repainting) the tick grows to four times what they took,
/// so that they never take more than a fifth of the search's time, but never beyond a display frame.
inline constexpr std::chrono::microseconds kGrepIdleBudget{4000};
inline constexpr std::chrono::microseconds kGrepIdleBudgetLimit{16000};

/// Registers command 145, which opens the grep window or brings it to the top. The grep engine
/// is loaded at the first use and unloaded with the frame.
void installGrepCommands(CommandRegistry& registry);

} // namespace znl
