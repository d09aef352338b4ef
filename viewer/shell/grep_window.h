// The viewer's one modeless grep window (command 145): its session searches in the frame's idle
// time, picked results open through `openDocument`, and the settings live in section "ZNLGrep"
// of the current profile file.
#pragma once

#include "viewer/shell/command_registry.h"

#include <chrono>

namespace znl {

inline constexpr const char* kGrepSection = "ZNLGrep";
inline constexpr const char* kCloseGrepFirst = "Please, close the grep window before quitting.";
/// How long one idle tick lets a running search work before the events get their turn again:
/// one slice per tick would leave a search of a large tree waiting on the event loop.
inline constexpr std::chrono::microseconds kGrepIdleBudget{4000};

/// Registers command 145, which opens the grep window or brings it to the top. The grep engine
/// is loaded at the first use and unloaded with the frame.
void installGrepCommands(CommandRegistry& registry);

} // namespace znl
